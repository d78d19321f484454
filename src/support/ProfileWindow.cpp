#include "ProfileWindow.h"

#include "SupportWindowLayout.h"
#include "app/AppSettings.h"
#include "app/QuStandardEvent.h"
#include "app/QuToolsWidgets.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

using namespace SupportWindowLayout;

constexpr QSize kWindowSize(511, 329);

QPointer<ProfileWindow> g_window;

} // namespace

ProfileWindow::ProfileWindow()
    : QWidget(nullptr, Qt::Window)
{
    prepareWindow(this, "ProfileWindow", QStringLiteral("System profile"), kWindowSize);

    const QHash<QString, QWidget*> controls = build(this,
        {
            { Kind::Label, "StaticText1", { 20, 14, 471, 37 }, hint(), LeftTop | Right, MultiLine },
            { Kind::TextArea, "SysDataField", { 20, 63, 471, 246 }, {}, AllEdges, Arial },
        });
    SysDataField = qobject_cast<QPlainTextEdit*>(controls.value(QStringLiteral("SysDataField")));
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
    SysDataField->setPlainText(QuTools::FillSystemData());
}

void ProfileWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
