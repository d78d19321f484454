/*
 * Builds the system profile window from a two-row layout table and fills its text area with the
 * system data before showing it. One shared instance is kept through a guarded pointer, which
 * empties once the closed window is deleted.
 */
#include "ProfileWindow.h"

#include "SupportWindowLayout.h"
#include "addressbook/AddressBook.h"
#include "base/AppSettings.h"
#include "widgets/QuStandardEvent.h"
#include "widgets/QuToolsWidgets.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = ProfileWindow::Controls;

constexpr QSize WindowSize(511, 329);

// Cleared when the window, marked by prepareWindow to delete itself on close, is destroyed, so
// instance() then makes a fresh one with fresh data.
QPointer<ProfileWindow> g_window;

} // namespace

ProfileWindow::ProfileWindow()
    : QWidget(nullptr, Qt::Window)
{
    SupportWindowLayout::prepareWindow(this, "ProfileWindow", QStringLiteral("System profile"), WindowSize);

    SupportWindowLayout::build(this,
        {
            { Kind::Label, "StaticText1", { 20, 14, 471, 37 }, hint(), MultiLine, {}, LeftTop | Right },
            { Kind::TextArea, "SysDataField", { 20, 63, 471, 246 }, {}, Arial, &Ui::SysDataField, AllEdges },
        },
        myUi);
    // Filled before show() so the window never appears empty.
    Event_Open();
    show();
}

ProfileWindow* ProfileWindow::instance()
{
    if (!g_window)
        g_window = new ProfileWindow();
    return g_window;
}

QString ProfileWindow::hint()
{
    return QStringLiteral("In case of problems, please copy the below Text in an email and send it to ")
        + AppSettings::supportEmailAddress() + QLatin1Char(':');
}

void ProfileWindow::Event_Open()
{
    myUi.SysDataField->setPlainText(QuTools::FillSystemData());
    // The text says the address book is being opened; it is made again once it is open.
    if (!AddressBook::isSharedOpen())
        AddressBook::whenSharedOpen(
            this, [this] { myUi.SysDataField->setPlainText(QuTools::FillSystemData()); });
}

void ProfileWindow::keyPressEvent(QKeyEvent* event)
{
    // The shared standard keys are handled first; any other key goes to QWidget.
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
