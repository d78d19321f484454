/*
 * Builds the keep-me-informed form at a fixed size from a control table, and turns its values into
 * a mail link for the user's mail program. The window's position is restored from the preferences
 * once, in the constructor. From then on, each move or resize restarts a single-shot timer, and a
 * changed position is written back only when that timer fires or when the window closes while it
 * is pending. Prepare Email closes the form only if the link opened, and Cancel just closes it. A
 * guarded pointer holds one shared instance, which is shown when made.
 */
#include "KeepMeInformedWindow.h"

#include "SupportWindowLayout.h"
#include "platform/UiServices.h"
#include "widgets/LinkOpener.h"
#include "widgets/QuStandardEvent.h"
#include "widgets/QuToolsWidgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = KeepMeInformedWindow::Controls;

constexpr QSize WindowSize(648, 320);
// Passed to both position helpers to tell this window's stored position apart from others.
const QString PositionPostfix = QStringLiteral("KeepMeInformed");

// Shared by the three rating popups. Row 0, "Choose!", is what each popup reads until the user
// picks a row.
QStringList ratingRows()
{
    // "Moderate" is followed by a tab, and the mail carries it.
    return { QStringLiteral("Choose!"), QStringLiteral("Good"), QStringLiteral("Moderate\t"),
        QStringLiteral("Bad") };
}

QList<Control> controlTable()
{
    // Built anew on each call. The constructor calls it once for each window it makes.
    return {
        { Kind::Label, "StaticText1", { 20, 14, 570, 20 },
            QStringLiteral(
                "We are happy to keep you informed regarding the ongoing development of Contaflux!") },
        { Kind::Label, "StaticText5", { 20, 46, 253, 20 }, QStringLiteral("Personal details") },
        { Kind::Label, "StaticText2", { 41, 79, 119, 20 }, QStringLiteral("Name") },
        { Kind::TextField, "NameField", { 172, 78, 452, 22 }, {}, 0, &Ui::NameField },
        { Kind::Label, "StaticText3", { 41, 111, 119, 20 }, QStringLiteral("Company") },
        { Kind::TextField, "CompanyField", { 172, 110, 452, 22 }, {}, 0, &Ui::CompanyField },
        { Kind::Label, "StaticText7", { 41, 144, 119, 20 }, QStringLiteral("Email address") },
        { Kind::TextField, "EmailField", { 172, 142, 452, 22 }, {}, 0, &Ui::EmailField },
        { Kind::Label, "StaticText6", { 20, 176, 253, 19 }, QStringLiteral("Your impressions") },
        { Kind::Label, "StaticText4", { 41, 207, 119, 20 }, QStringLiteral("Ease of use") },
        { Kind::PopupMenu, "EOUField", { 172, 207, 155, 20 }, {}, 0, &Ui::EOUField, LeftTop, ratingRows() },
        { Kind::Label, "StaticText8", { 344, 207, 105, 20 }, QStringLiteral("User interface") },
        { Kind::PopupMenu, "GUIPopup", { 468, 207, 155, 20 }, {}, 0, &Ui::GUIPopup, LeftTop, ratingRows() },
        { Kind::Label, "StaticText9", { 41, 239, 119, 20 }, QStringLiteral("Functionality") },
        { Kind::PopupMenu, "FunctionalityIPopup", { 172, 239, 155, 20 }, {}, 0, &Ui::FunctionalityIPopup,
            LeftTop, ratingRows() },
        { Kind::Label, "StaticText10", { 344, 239, 105, 20 }, QStringLiteral("Intended use") },
        { Kind::PopupMenu, "UsecasePopup", { 468, 239, 155, 20 }, {}, 0, &Ui::UsecasePopup, LeftTop,
            { QStringLiteral("Choose!"), QStringLiteral("Business"), QStringLiteral("Personal"),
                QStringLiteral("Undefined") } },
        { Kind::PushButton, "PushButton2", { 350, 280, 94, 20 }, QStringLiteral("Cancel"), CancelButton,
            &Ui::PushButton2 },
        { Kind::PushButton, "PushButton1", { 456, 280, 168, 20 }, QStringLiteral("Prepare Email"),
            DefaultButton, &Ui::PushButton1 },
    };
}

// Turns null once the window is destroyed, so instance() then makes and shows a new one.
QPointer<KeepMeInformedWindow> g_window;

} // namespace

KeepMeInformedWindow::KeepMeInformedWindow(QuPreferences* store)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinimizeButtonHint)
    , m_store(store)
{
    SupportWindowLayout::prepareWindow(
        this, "KeepMeInformedWindow", QStringLiteral("Keep me informed"), WindowSize);
    setFixedSize(WindowSize);

    SupportWindowLayout::build(this, controlTable(), m_ui);
    connect(m_ui.PushButton1, &QPushButton::clicked, this, &KeepMeInformedWindow::PushButton1_Action);
    connect(m_ui.PushButton2, &QPushButton::clicked, this, &KeepMeInformedWindow::PushButton2_Action);

    // Single-shot, so each start() restarts the 400 ms count. A drag that moves the window every
    // few milliseconds is therefore written once, 400 ms after its last move.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &KeepMeInformedWindow::savePosition);

    // Restores the position last, after the controls exist. m_restored is false until then, so no
    // move or resize before this point starts a save.
    Event_Open();
}

KeepMeInformedWindow* KeepMeInformedWindow::instance(QuPreferences* preferences)
{
    // Shown only when it is made. A call while the window is already open neither shows it again
    // nor raises it.
    if (!g_window) {
        g_window = new KeepMeInformedWindow(preferences);
        g_window->show();
    }
    return g_window;
}

SupportMail::KeepMeInformedForm KeepMeInformedWindow::form() const
{
    // Each popup gives the text of its current row, such as "Choose!" when left untouched or
    // "Moderate\t" with its tab.
    return { m_ui.NameField->text(), m_ui.CompanyField->text(), m_ui.EmailField->text(),
        m_ui.EOUField->currentText(), m_ui.GUIPopup->currentText(), m_ui.FunctionalityIPopup->currentText(),
        m_ui.UsecasePopup->currentText() };
}

void KeepMeInformedWindow::Event_Open()
{
    QuTools::SetWindowPositionBasedOnPostfix(this, PositionPostfix, m_store);
    m_restored = true;
    // Counting the restored position as saved keeps savePosition from writing it straight back.
    m_savedPosition = pos();
}

void KeepMeInformedWindow::Event_Moved()
{
    if (m_restored)
        m_saveTimer.start();
}

void KeepMeInformedWindow::Event_Resized()
{
    if (m_restored)
        m_saveTimer.start();
}

void KeepMeInformedWindow::savePosition()
{
    // closeEvent calls this while the timer is still running. Stopping it here keeps it from
    // firing again after the close.
    m_saveTimer.stop();
    // Showing and resizing send moves too; only a new position is written.
    if (pos() == m_savedPosition)
        return;
    QuTools::SaveWindowPositionBasedOnPostfix(this, PositionPostfix, m_store);
    // Remembered, so a later firing at the same place writes nothing.
    m_savedPosition = pos();
}

void KeepMeInformedWindow::PushButton1_Action()
{
    // Without a mail program the form stays, and the message offers its mail to copy.
    if (LinkOpener::open(this, SupportMail::keepMeInformedUrl(form())))
        close();
}

void KeepMeInformedWindow::PushButton2_Action()
{
    close();
}

void KeepMeInformedWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The base handler runs first, and then each move restarts the save countdown.
    Event_Moved();
}

void KeepMeInformedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void KeepMeInformedWindow::closeEvent(QCloseEvent* event)
{
    // A move just before closing is still written.
    if (m_saveTimer.isActive())
        savePosition();
    QWidget::closeEvent(event);
}

void KeepMeInformedWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys the shared helper handles stop here, and all others go to QWidget.
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
