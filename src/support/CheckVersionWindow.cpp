#include "CheckVersionWindow.h"

#include "ElidingLabel.h"
#include "MacPADVersionCheckSocket.h"
#include "WebAddress.h"
#include "app/AppSettings.h"
#include "app/AppVersion.h"
#include "app/BusyIndicator.h"
#include "app/EdgeFollower.h"
#include "app/LaidOutFont.h"
#include "platform/UiServices.h"

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// The size the positions below are given for.
constexpr QSize kLaidOutSize { 428, 309 };
constexpr QSize kMinimumSize { 429, 326 };
constexpr int kGap = 8;

using enum EdgeFollower::Edge;

struct Place
{
    const char* name;
    QRect rect;
    int anchors;
};

// Every control in creation order, with the window edges it keeps its distance to. The window
// opens at its minimum size, taller than laid out, so the busy indicator keeps to the bottom
// with the buttons of its row; kept to the top it would sit on the lower separator.
// "Newest Version" needs more than its laid-out 89 pixels; its label reaches further left.
const Place kPlaces[] = {
    { "StaticText1", { 15, 60, 111, 20 }, Left | Top },
    { "StaticText2", { 15, 92, 111, 20 }, Left | Top },
    { "ReleaseNotesField", { 138, 92, 264, 149 }, Left | Top | Right | Bottom },
    { "PushButton1", { 334, 14, 69, 20 }, Top | Right },
    { "ProgressIndicator", { 14, 269, 16, 16 }, Left | Bottom },
    { "productURLText", { 2, 197, 175, 20 }, 0 },
    { "downloadURLText", { 2, 170, 175, 20 }, 0 },
    { "Separator1", { 14, 44, 400, 4 }, Left | Top | Right },
    { "VersionText", { 138, 60, 264, 20 }, Left | Top | Right },
    { "VersionField", { 138, 14, 34, 20 }, Left | Top },
    { "StaticText5", { 26, 14, 100, 20 }, Left | Top },
    { "MessageField", { 160, 14, 162, 20 }, Left | Top | Right },
    { "OpenDownloadButton", { 87, 269, 152, 20 }, Right | Bottom },
    { "OpenInfoPageButton", { 251, 269, 152, 20 }, Right | Bottom },
    { "Separator2", { 9, 253, 400, 4 }, Left | Right | Bottom },
};

template <typename Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* control = named(new QLabel(text, parent), name);
    control->setTextFormat(Qt::PlainText);
    control->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return control;
}

QLineEdit* textField(QWidget* parent, const char* name)
{
    auto* control = named(new QLineEdit(QStringLiteral(" "), parent), name);
    control->setReadOnly(true);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* control = named(new QPushButton(caption, parent), name);
    control->setAutoDefault(false);
    return control;
}

void separator(QWidget* parent, const char* name)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}

void makeBold(QWidget* control)
{
    QFont bold = control->font();
    bold.setBold(true);
    control->setFont(bold);
}

void openOrBeep(const QString& address)
{
    const QUrl url = WebAddress::openable(address);
    if (url.isEmpty())
        UiServices::instance().beep();
    else
        UiServices::instance().openUrl(url);
}

void showText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

} // namespace

CheckVersionWindow::CheckVersionWindow(const QString& versionFileAddress, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_versionFileAddress(versionFileAddress)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

CheckVersionWindow* CheckVersionWindow::ShowInstance()
{
    static QPointer<CheckVersionWindow> instance;
    if (!instance)
        instance = new CheckVersionWindow(AppSettings::updateCheckUrl());
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

void CheckVersionWindow::Layout()
{
    setObjectName(QStringLiteral("CheckVersionWindow"));
    setWindowTitle(QStringLiteral("Find Update"));
    resize(kLaidOutSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(32000, 32000);
}

void CheckVersionWindow::CreateControls()
{
    LaidOutFont::apply(this);

    versionSocket = new MacPADVersionCheckSocket(this);
    versionSocket->setObjectName(QStringLiteral("versionSocket"));
    connect(versionSocket, &MacPADVersionCheckSocket::Finished, this,
        &CheckVersionWindow::versionSocket_Finished);

    label(this, "StaticText1", QStringLiteral("Newest Version"));
    label(this, "StaticText2", QStringLiteral("Details"));

    ReleaseNotesField = named(new QPlainTextEdit(this), "ReleaseNotesField");
    ReleaseNotesField->setReadOnly(true);
    ReleaseNotesField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ReleaseNotesField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PushButton1 = button(this, "PushButton1", QStringLiteral("Check"));
    PushButton1->setDefault(true);
    PushButton1->setToolTip(
        QStringLiteral("Check for updates.\n\nThis operation requires an active internet connection."));

    ProgressIndicator = named(new BusyIndicator(this), "ProgressIndicator");
    ProgressIndicator->hide();

    productURLText = textField(this, "productURLText");
    productURLText->hide();
    downloadURLText = textField(this, "downloadURLText");
    downloadURLText->hide();

    separator(this, "Separator1");

    VersionText = textField(this, "VersionText");

    VersionField = named(new QLabel(this), "VersionField");
    VersionField->setTextFormat(Qt::PlainText);
    makeBold(VersionField);

    label(this, "StaticText5", QStringLiteral("Installed version"));

    MessageField = named(new ElidingLabel(this), "MessageField");
    MessageField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeBold(MessageField);
    MessageField->setFullText(QStringLiteral(" "));

    OpenDownloadButton = button(this, "OpenDownloadButton", QStringLiteral("Download Archive"));
    OpenDownloadButton->setEnabled(false);
    OpenDownloadButton->setDefault(true);
    OpenInfoPageButton = button(this, "OpenInfoPageButton", QStringLiteral("Open Product Page"));
    OpenInfoPageButton->setEnabled(false);

    separator(this, "Separator2");

    auto* edges = new EdgeFollower(this, kLaidOutSize);
    for (const Place& place : kPlaces)
        edges->follow(place.name, place.rect, place.anchors);

    connect(PushButton1, &QPushButton::clicked, this, &CheckVersionWindow::PushButton1_Action);
    connect(OpenDownloadButton, &QPushButton::clicked, this, &CheckVersionWindow::OpenDownloadButton_Action);
    connect(OpenInfoPageButton, &QPushButton::clicked, this, &CheckVersionWindow::OpenInfoPageButton_Action);
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &CheckVersionWindow::pressDefaultButton);
    }

    VersionField_Open();
}

void CheckVersionWindow::resizeEvent(QResizeEvent* event)
{
    // The follower has placed the controls already: it sees the resize before the window.
    QWidget::resizeEvent(event);
    fitVersionField();
}

void CheckVersionWindow::VersionField_Open()
{
    VersionField->setText(QStringLiteral("%1.%2.%3")
                              .arg(AppVersion::MajorVersion)
                              .arg(AppVersion::MinorVersion)
                              .arg(AppVersion::BugVersion));
    fitVersionField();
}

void CheckVersionWindow::fitVersionField()
{
    // The installed version is never cut, and the message beside it starts after it.
    VersionField->resize(
        qMax(VersionField->width(), VersionField->sizeHint().width()), VersionField->height());
    const int messageLeft = VersionField->geometry().right() + 1 + kGap;
    QRect message = MessageField->geometry();
    if (message.left() < messageLeft) {
        message.setLeft(messageLeft);
        MessageField->setGeometry(message);
    }
}

void CheckVersionWindow::PushButton1_Action()
{
    ProgressIndicator->show();
    versionSocket->CheckVersion(m_versionFileAddress, VersionField->text());
}

void CheckVersionWindow::versionSocket_Finished(int)
{
    ProgressIndicator->hide();
    ReleaseNotesField->setPlainText(versionSocket->ReleaseNotes());
    showText(VersionText, versionSocket->NewVersion());
    showText(productURLText, versionSocket->ProductPageURL());
    showText(downloadURLText, versionSocket->DownloadURL(0));
    // Addresses come from the network: only a web address may reach the browser.
    OpenDownloadButton->setEnabled(!WebAddress::openable(downloadURLText->text()).isEmpty());
    OpenInfoPageButton->setEnabled(!WebAddress::openable(productURLText->text()).isEmpty());
    PushButton1->setDefault(false);
    MessageField->setFullText(versionSocket->ErrorMessage());
}

void CheckVersionWindow::OpenDownloadButton_Action()
{
    openOrBeep(downloadURLText->text());
}

void CheckVersionWindow::OpenInfoPageButton_Action()
{
    openOrBeep(productURLText->text());
}

void CheckVersionWindow::pressDefaultButton()
{
    for (QPushButton* candidate : { PushButton1, OpenDownloadButton, OpenInfoPageButton }) {
        if (candidate->isDefault() && candidate->isEnabled()) {
            candidate->click();
            return;
        }
    }
}
