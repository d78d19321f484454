#include "App.h"

#include "addressbook/AddressBook.h"
#include "base/AppSettings.h"
#include "base/AppVersion.h"
#include "base/FileTypes.h"
#include "base/QuLogManager.h"
#include "base/QuPreferences.h"
#include "exportwindows/ExportWindow.h"
#include "importwindow/ImportWindow.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"
#include "support/AboutWindow.h"
#include "support/CheckVersionWindow.h"
#include "support/KeepMeInformedWindow.h"
#include "support/ProfileWindow.h"
#include "support/SupportWindowLayout.h"
#include "support/TraceWindow.h"
#include "widgets/LinkOpener.h"
#include "widgets/MenuBar1.h"
#include "widgets/OrderlyQuit.h"
#include "widgets/ProjectPictures.h"
#include "widgets/QuToolsWidgets.h"
#include "widgets/WindowOrder.h"

#include <QApplication>
#include <QBitmap>
#include <QIcon>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace {
App* g_app = nullptr;

struct Binding
{
    const char* itemName;
    bool (App::*handler)();
    bool windowAvailable; // false: the window this command shows is not part of this build
};

// The fourteen menu commands, in the order they are bound.
constexpr Binding Bindings[] = {
    { "AppleAboutContaflux", &App::_AppleAboutContaflux_Action, true },
    { "FileNewImport", &App::_FileNewImport_Action, true },
    { "HelpSystemProfile", &App::_HelpSystemProfile_Action, true },
    { "HelpKeepmeInformed", &App::_HelpKeepmeInformed_Action, true },
    { "HelpABBrowserAccessWeb", &App::_HelpABBrowserAccessWeb_Action, true },
    { "HelpABIntranetSharingWeb", &App::_HelpABIntranetSharingWeb_Action, true },
    { "NewExportForWEB", &App::_NewExportForWEB_Action, true },
    { "NewExportAsCSVforGMX", &App::_NewExportAsCSVforGMX_Action, true },
    { "NewExportAsExcelFile", &App::_NewExportAsExcelFile_Action, true },
    { "NewExportAcCSVforPlaxo", &App::_NewExportAcCSVforPlaxo_Action, true },
    { "AppleCheckVersion", &App::_AppleCheckVersion_Action, true },
    { "NewExportAsCSV", &App::_NewExportAsCSV_Action, true },
    { "NewExportAsTSVforYahooMail", &App::_NewExportAsTSVforYahooMail_Action, true },
    { "HelpWebAnalytics", &App::_HelpWebAnalytics_Action, true },
};

constexpr int LogoSize = 80;

/// The program's logo at the given size: the project picture, with the mask picture (white
/// where the logo shows) as its mask. A null pixmap when none can be made.
QPixmap makeLogo(int size)
{
    QPixmap logo(size, size);
    if (logo.isNull())
        return logo;
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap& picture = ProjectPictures::icon();
        painter.drawPixmap(QRect(0, 0, size, size), picture, picture.rect());
    }
    const QPixmap mask
        = ProjectPictures::iconMask().scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    logo.setMask(mask.createMaskFromColor(Qt::black, Qt::MaskInColor));
    return logo;
}
} // namespace

App::App(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(!g_app);
    g_app = this;
}

App::~App()
{
    // The reading of a large address book may still be under way: it stops, and its threads
    // end before the program's exit takes away what they work with.
    AddressBook::stopSharedOpening();
    TraceWindow::uninstallProblemReporter();
    if (g_app == this)
        g_app = nullptr;
}

App* App::instance()
{
    return g_app;
}

void App::startUp()
{
    // Reading a large address book takes seconds: it starts now, and no window waits for it.
    AddressBook::openSharedInBackground();
    FileTypes::registerAll();
    // Every window shows the logo, at the project picture's own size.
    QApplication::setWindowIcon(QIcon(makeLogo(ProjectPictures::icon().width())));
    MenuBar1& menuBar = MenuBar1::instance();
    bindMenuCommands();
    // Menu shortcuts work from every window of the program, also those without a menu bar.
    connect(&WindowOrder::instance(), &WindowOrder::windowShown, this,
        [](QWidget* window) { MenuBar1::instance().attachShortcuts(window); });
    Q_UNUSED(menuBar);
    QuTools::installFatalMessageBox();
    TraceWindow::installAsProblemReporter();
    newImportWindow();
    QTimer::singleShot(0, this, &App::Event_Open);
}

void App::bindMenuCommands()
{
    MenuBar1& menuBar = MenuBar1::instance();
    for (const Binding& binding : Bindings) {
        const QString name = QString::fromLatin1(binding.itemName);
        menuBar.bind(name, [this, handler = binding.handler] { return (this->*handler)(); });
        menuBar.setUnavailable(name, !binding.windowAvailable);
    }
}

void App::Event_Open()
{
    Init();
}

void App::Init()
{
    auto preferences = std::make_unique<QuPreferences>(QuTools::preferencesFailureBox());
    myPreferences = std::move(preferences);

    auto logManager = std::make_unique<QuLogManager>();
    theLogManager = std::move(logManager);

    if (QPixmap logo = makeLogo(LogoSize); !logo.isNull())
        myAppLogo = std::make_unique<QPixmap>(std::move(logo));
}

ImportWindow* App::newImportWindow()
{
    return new ImportWindow(MenuBar1::instance().createMenuBar());
}

bool App::_FileNewImport_Action()
{
    newImportWindow();
    return false;
}

bool App::_HelpABBrowserAccessWeb_Action()
{
    LinkOpener::open(nullptr, AppSettings::pageletHelpPage());
    return false;
}

bool App::_HelpABIntranetSharingWeb_Action()
{
    LinkOpener::open(nullptr, AppSettings::mirrorlistHelpPage());
    return false;
}

bool App::_HelpWebAnalytics_Action()
{
    LinkOpener::open(nullptr, AppSettings::statsquillHelpPage());
    return false;
}

bool App::_AppleAboutContaflux_Action()
{
    SupportWindowLayout::bringToFront(AboutWindow::instance(GetAppIcon()));
    return false;
}

bool App::_HelpSystemProfile_Action()
{
    SupportWindowLayout::bringToFront(ProfileWindow::instance());
    return false;
}

bool App::_HelpKeepmeInformed_Action()
{
    SupportWindowLayout::bringToFront(KeepMeInformedWindow::instance(GetPreferences()));
    return false;
}

bool App::_AppleCheckVersion_Action()
{
    CheckVersionWindow::ShowInstance();
    return false;
}

QWidget* App::showExportWindow(int target)
{
    QPointer<QWidget>& window = myExportWindows[target];
    // A closed window may live on, hidden, until its export has ended (or its deletion runs):
    // it is going, and never the window to show.
    if (!window || window->isHidden())
        window = new ExportWindow(ExportTarget::Id(target));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

bool App::_NewExportForWEB_Action()
{
    showExportWindow(int(ExportTarget::Id::WebDe));
    return false;
}

bool App::_NewExportAcCSVforPlaxo_Action()
{
    showExportWindow(int(ExportTarget::Id::Plaxo));
    return false;
}

bool App::_NewExportAsCSV_Action()
{
    showExportWindow(int(ExportTarget::Id::Csv));
    return false;
}

bool App::_NewExportAsCSVforGMX_Action()
{
    showExportWindow(int(ExportTarget::Id::Gmx));
    return false;
}

bool App::_NewExportAsExcelFile_Action()
{
    showExportWindow(int(ExportTarget::Id::Excel));
    return false;
}

bool App::_NewExportAsTSVforYahooMail_Action()
{
    showExportWindow(int(ExportTarget::Id::Yahoo));
    return false;
}

bool App::IsWindowOpen(int kind) const
{
    if (kind != 1)
        return false;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->inherits("PreviewWindow"))
            return true;
    }
    return false;
}

int App::MajorVersion()
{
    return AppVersion::MajorVersion;
}
int App::MinorVersion()
{
    return AppVersion::MinorVersion;
}
int App::BugVersion()
{
    return AppVersion::BugVersion;
}
int App::NonReleaseVersion()
{
    return AppVersion::NonReleaseVersion;
}

void App::endAfterEscapedError(const QString& what)
{
    // Boxes and windows belong to the GUI thread: an error met elsewhere is handed over.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [what] { endAfterEscapedError(what); }, Qt::QueuedConnection);
        return;
    }
    const QString text
        = QStringLiteral("An unexpected error stopped Contaflux:\n\n%1\n\nThe program will quit.").arg(what);
    SystemLog::write(SystemLog::Error, text);
    UiServices::instance().message(
        QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Contaflux"), text);
    // Running import jobs are cancelled, and what they made is saved before the program ends.
    OrderlyQuit::request(1);
}
