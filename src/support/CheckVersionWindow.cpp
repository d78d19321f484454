/*
 * Lays out the Find Update window from a control table whose edge settings keep each control
 * placed as the window is resized, and ties its buttons to a version-check socket. Pressing Check
 * shows the busy indicator and passes the installed version, read back from its label, to the
 * socket. The socket's Finished signal fills the release notes, the new version and the two hidden
 * address fields, and enables each open button only when its address is an openable web address.
 * The window deletes itself on close, and ShowInstance makes it again when needed.
 */
#include "CheckVersionWindow.h"

#include "ElidingLabel.h"
#include "MacPADVersionCheckSocket.h"
#include "WebAddress.h"
#include "base/AppSettings.h"
#include "base/AppVersion.h"
#include "platform/UiServices.h"
#include "widgets/BusyIndicator.h"
#include "widgets/LaidOutBuilder.h"
#include "widgets/LaidOutFont.h"
#include "widgets/LinkOpener.h"
#include "widgets/QuStandardEvent.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// The size the positions below are given for.
constexpr QSize LaidOutSize { 428, 309 };
// One pixel wider and 17 taller than the laid-out size, so the window never shrinks below the
// positions given.
constexpr QSize MinimumSize { 429, 326 };
// Pixels kept clear between the installed version and the message to its right.
constexpr int Gap = 8;

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = CheckVersionWindow::Controls;

// Every control in creation order, with the window edges it keeps its distance to. The window
// opens at its minimum size, taller than laid out, so the busy indicator keeps to the bottom
// with the buttons of its row; kept to the top it would sit on the lower separator.
// "Newest Version" needs more than its laid-out 89 pixels; its label reaches further left.
const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::Label, "StaticText1", { 15, 60, 111, 20 }, QStringLiteral("Newest Version"), RightAligned },
        { Kind::Label, "StaticText2", { 15, 92, 111, 20 }, QStringLiteral("Details"), RightAligned },
        { Kind::Own, "ReleaseNotesField", { 138, 92, 264, 149 }, {}, 0, &Ui::ReleaseNotesField, AllEdges },
        { Kind::PushButton, "PushButton1", { 334, 14, 69, 20 }, QStringLiteral("Check"), 0, &Ui::PushButton1,
            Top | Right, {}, 0,
            QStringLiteral("Check for updates.\n\nThis operation requires an active internet connection.") },
        { Kind::Own, "ProgressIndicator", { 14, 269, 16, 16 }, {}, Hidden, &Ui::ProgressIndicator,
            Left | Bottom },
        { Kind::TextField, "productURLText", { 2, 197, 175, 20 }, QStringLiteral(" "), ReadOnly | Hidden,
            &Ui::productURLText, 0 },
        { Kind::TextField, "downloadURLText", { 2, 170, 175, 20 }, QStringLiteral(" "), ReadOnly | Hidden,
            &Ui::downloadURLText, 0 },
        { Kind::Separator, "Separator1", { 14, 44, 400, 4 }, {}, 0, {}, Left | Top | Right },
        { Kind::TextField, "VersionText", { 138, 60, 264, 20 }, QStringLiteral(" "), ReadOnly,
            &Ui::VersionText, Left | Top | Right },
        { Kind::Label, "VersionField", { 138, 14, 34, 20 }, {}, Bold, &Ui::VersionField },
        { Kind::Label, "StaticText5", { 26, 14, 100, 20 }, QStringLiteral("Installed version"),
            RightAligned },
        { Kind::Label, "MessageField", { 160, 14, 162, 20 }, {}, RightAligned | Bold, &Ui::MessageField,
            Left | Top | Right },
        { Kind::PushButton, "OpenDownloadButton", { 87, 269, 152, 20 }, QStringLiteral("Download Archive"),
            Disabled, &Ui::OpenDownloadButton, Right | Bottom },
        { Kind::PushButton, "OpenInfoPageButton", { 251, 269, 152, 20 }, QStringLiteral("Open Product Page"),
            Disabled, &Ui::OpenInfoPageButton, Right | Bottom },
        { Kind::Separator, "Separator2", { 9, 253, 400, 4 }, {}, 0, {}, Left | Right | Bottom },
    };
    return controls;
}

void openOrBeep(QWidget* parent, const QString& address)
{
    // An address that openable rejects gives an empty URL, and then the user hears a beep instead
    // of seeing a page open.
    const QUrl url = WebAddress::openable(address);
    if (url.isEmpty())
        UiServices::instance().beep();
    else
        LinkOpener::open(parent, url);
}

void showText(QLineEdit* field, const QString& text)
{
    // Moving the cursor to 0 scrolls the field back to its start, so a long address shows its
    // beginning rather than its end.
    field->setText(text);
    field->setCursorPosition(0);
}

} // namespace

CheckVersionWindow::CheckVersionWindow(const QString& versionFileAddress, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_versionFileAddress(versionFileAddress)
{
    // Closing deletes the window. ShowInstance's guarded pointer then turns null, and its next
    // call builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

CheckVersionWindow* CheckVersionWindow::ShowInstance()
{
    // Local to this function. It turns null when the window is deleted on close.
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
    // setMinimumSize then enlarges the window from 428 by 309 to 429 by 326, which is the size it
    // opens at.
    resize(LaidOutSize);
    setMinimumSize(MinimumSize);
    setMaximumSize(32000, 32000);
}

void CheckVersionWindow::CreateControls()
{
    LaidOutFont::apply(this);

    // Parented to the window, so it is deleted with it. Its Finished signal is the only way
    // results reach the window.
    versionSocket = new MacPADVersionCheckSocket(this);
    versionSocket->setObjectName(QStringLiteral("versionSocket"));
    connect(versionSocket, &MacPADVersionCheckSocket::Finished, this,
        &CheckVersionWindow::versionSocket_Finished);

    // The edge follower is given the size the table's positions are meant for.
    LaidOut::build(controlTable(), this, m_ui, followEdges(new EdgeFollower(this, LaidOutSize)));
    m_ui.ReleaseNotesField->setReadOnly(true);
    m_ui.ReleaseNotesField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui.ReleaseNotesField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Both Check and Download Archive are flagged as default. pressDefaultButton tries Check
    // first, so Return starts a check until versionSocket_Finished clears Check's flag.
    m_ui.PushButton1->setDefault(true);
    m_ui.MessageField->setFullText(QStringLiteral(" "));
    m_ui.OpenDownloadButton->setDefault(true);

    connect(m_ui.PushButton1, &QPushButton::clicked, this, &CheckVersionWindow::PushButton1_Action);
    connect(
        m_ui.OpenDownloadButton, &QPushButton::clicked, this, &CheckVersionWindow::OpenDownloadButton_Action);
    connect(
        m_ui.OpenInfoPageButton, &QPushButton::clicked, this, &CheckVersionWindow::OpenInfoPageButton_Action);
    // Return and Enter both go through pressDefaultButton, which picks the button in code rather
    // than by focus.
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
    // Runs after the base handler, so it corrects positions the follower has just set.
    fitVersionField();
}

void CheckVersionWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}

void CheckVersionWindow::VersionField_Open()
{
    // Major, minor and bug-fix number, such as 1.1.2. PushButton1_Action later reads this same
    // text back as the installed version.
    m_ui.VersionField->setText(QStringLiteral("%1.%2.%3")
                                   .arg(AppVersion::MajorVersion)
                                   .arg(AppVersion::MinorVersion)
                                   .arg(AppVersion::BugVersion));
    fitVersionField();
}

void CheckVersionWindow::fitVersionField()
{
    // The installed version is never cut, and the message beside it starts after it.
    m_ui.VersionField->resize(
        qMax(m_ui.VersionField->width(), m_ui.VersionField->sizeHint().width()), m_ui.VersionField->height());
    // right() is the last pixel inside the label, so +1 is the first pixel after it. A label at x
    // 138 that is 40 wide has right 177, so the message may start at 178 + 8 = 186.
    const int messageLeft = m_ui.VersionField->geometry().right() + 1 + Gap;
    QRect message = m_ui.MessageField->geometry();
    // The message is only pushed right, never pulled back. setLeft keeps the message's right edge,
    // so it narrows and the eliding label shortens its text.
    if (message.left() < messageLeft) {
        message.setLeft(messageLeft);
        m_ui.MessageField->setGeometry(message);
    }
}

void CheckVersionWindow::PushButton1_Action()
{
    // The indicator stays up until Finished arrives. The socket reports every outcome through that
    // one signal, errors and timeouts included.
    m_ui.ProgressIndicator->show();
    // Pressing Check during a running check drops the earlier request without a result, because
    // CheckVersion closes it first.
    versionSocket->CheckVersion(m_versionFileAddress, m_ui.VersionField->text());
}

// The status number is not used here. Everything shown is read back from the socket's accessors.
void CheckVersionWindow::versionSocket_Finished(int)
{
    m_ui.ProgressIndicator->hide();
    m_ui.ReleaseNotesField->setPlainText(versionSocket->ReleaseNotes());
    showText(m_ui.VersionText, versionSocket->NewVersion());
    showText(m_ui.productURLText, versionSocket->ProductPageURL());
    // Only the first download address is shown and opened. DownloadURL gives an empty string when
    // the file names none.
    showText(m_ui.downloadURLText, versionSocket->DownloadURL(0));
    // Addresses come from the network: only a web address may reach the browser.
    m_ui.OpenDownloadButton->setEnabled(!WebAddress::openable(m_ui.downloadURLText->text()).isEmpty());
    m_ui.OpenInfoPageButton->setEnabled(!WebAddress::openable(m_ui.productURLText->text()).isEmpty());
    // With Check no longer default, Return falls to Download Archive, but only once that button is
    // enabled.
    m_ui.PushButton1->setDefault(false);
    // The socket's message, such as "New version found" or "Socket error 3: Host not found". It is
    // elided to fit, and the whole text goes in the tool tip.
    m_ui.MessageField->setFullText(versionSocket->ErrorMessage());
}

void CheckVersionWindow::OpenDownloadButton_Action()
{
    openOrBeep(this, m_ui.downloadURLText->text());
}

void CheckVersionWindow::OpenInfoPageButton_Action()
{
    openOrBeep(this, m_ui.productURLText->text());
}

void CheckVersionWindow::pressDefaultButton()
{
    // The buttons are tried in this order, so a default Check wins over an enabled Download
    // Archive. Nothing happens when no button qualifies.
    for (QPushButton* candidate : { m_ui.PushButton1, m_ui.OpenDownloadButton, m_ui.OpenInfoPageButton }) {
        if (candidate->isDefault() && candidate->isEnabled()) {
            candidate->click();
            return;
        }
    }
}
