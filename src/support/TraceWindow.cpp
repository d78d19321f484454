/*
 * Shows grave failures. A static layout table builds the window; a report fills the reason and
 * explanation, takes the current trace, logs all three and raises the window. A static reporter
 * object, swapped into ProblemReporter, routes core reports here. From a non-GUI thread it queues
 * them onto the application's thread; without a widget application it passes them to the reporter
 * that was in place before.
 */
#include "TraceWindow.h"

#include "SupportMail.h"
#include "SupportWindowLayout.h"
#include "base/ProblemReporter.h"
#include "base/QuTracer.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"
#include "widgets/LinkOpener.h"
#include "widgets/OrderlyQuit.h"
#include "widgets/QuStandardEvent.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QThread>

namespace {

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = TraceWindow::Controls;

constexpr QSize WindowSize(608, 305);
// Every log line of this window is written at this one level.
constexpr int LogLevel = SystemLog::ProblemReport;

const QList<Control>& controlTable()
{
    // Built on the first call and shared by every window created afterwards.
    static const QList<Control> controls {
        { Kind::Label, "StaticText1", { 20, 14, 100, 20 }, QStringLiteral("Reason"), RightAligned | Arial },
        { Kind::Label, "ReasonField", { 138, 14, 451, 20 }, QStringLiteral("-"), Arial, &Ui::ReasonField,
            LeftTop | Right },
        { Kind::Label, "StaticText5", { 20, 46, 100, 20 }, QStringLiteral("Explanation"),
            RightAligned | Arial },
        { Kind::Label, "ExplanationField", { 138, 46, 451, 20 }, QStringLiteral("-"), Arial,
            &Ui::ExplanationField, LeftTop | Right },
        { Kind::Separator, "Separator1", { 20, 78, 569, 4 }, {}, 0, {}, LeftTop | Right },
        { Kind::Label, "StaticText2", { 15, 94, 105, 20 }, QStringLiteral("Technical Details"),
            RightAligned | Arial },
        { Kind::TextArea, "TraceField", { 138, 94, 451, 148 }, {}, Arial, &Ui::TraceField, AllEdges },
        // The cancel button's Escape is not bound: Escape closes the window instead of quitting.
        { Kind::PushButton, "PushButton1", { 356, 265, 69, 20 }, QStringLiteral("Quit"), 0, &Ui::PushButton1,
            Right | Bottom },
        { Kind::PushButton, "PrepareButton", { 437, 265, 152, 20 }, QStringLiteral("Request Support"),
            DefaultButton, &Ui::PrepareButton, Right | Bottom },
    };
    return controls;
}

QPointer<TraceWindow> g_window;

bool onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // False when no application object exists yet or any more.
    return application && QThread::currentThread() == application->thread();
}

// Hands the core's reports to the window, on the GUI thread. Without a widget application
// (a tool run without windows) the reports go to the reporter that was in use before.
class TraceWindowReporter : public ProblemReporter
{
public:
    void ShowError(const QString& reason, const QString& explanation) override
    {
        // The cast fails for a core-only application. Then there is no window, and with no earlier
        // reporter nothing is shown.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            if (previous)
                previous->ShowError(reason, explanation);
            return;
        }
        if (onGuiThread()) {
            // instance() creates and shows the window if there is none.
            TraceWindow::instance()->ShowError(reason, explanation);
            return;
        }
        // The caller goes on at once; the window shows the report when the event loop runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [reason, explanation] { TraceWindow::instance()->ShowError(reason, explanation); },
            Qt::QueuedConnection);
    }

    // What setInstance returned when ours was put in.
    ProblemReporter* previous = nullptr;
    bool installed = false;
};

TraceWindowReporter& reporter()
{
    static TraceWindowReporter instance;
    return instance;
}

} // namespace

TraceWindow::TraceWindow()
    : QWidget(nullptr, Qt::Window)
{
    // Written once per new window, before any report's own lines.
    SystemLog::write(LogLevel, QStringLiteral("Linkwell crashed"));
    SupportWindowLayout::prepareWindow(this, "TraceWindow", QStringLiteral("Major Problem"), WindowSize);

    SupportWindowLayout::build(this, controlTable(), myUi);
    // The trace is one line of trace points; a long one scrolls sideways.
    myUi.TraceField->setLineWrapMode(QPlainTextEdit::NoWrap);

    connect(myUi.PrepareButton, &QPushButton::clicked, this, &TraceWindow::PrepareButton_Action);
    connect(myUi.PushButton1, &QPushButton::clicked, this, &TraceWindow::PushButton1_Action);
    // Closing also deletes the window, since prepareWindow set delete-on-close.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    show();
}

TraceWindow* TraceWindow::instance()
{
    if (!g_window)
        g_window = new TraceWindow();
    return g_window;
}

TraceWindow* TraceWindow::existing()
{
    return g_window;
}

void TraceWindow::ShowError(const QString& reason, const QString& explanation)
{
    myUi.ReasonField->setText(reason);
    myUi.ExplanationField->setText(explanation);
    // The trace is read from the tracer at report time; callers never pass it.
    myUi.TraceField->setPlainText(QuTracer::GetTrace());
    // The log is written from the fields after they are set, so it matches what the window shows.
    SystemLog::write(LogLevel, QStringLiteral("Linkwell crashed : Reason ") + myUi.ReasonField->text());
    SystemLog::write(
        LogLevel, QStringLiteral("Linkwell crashed : Explanation ") + myUi.ExplanationField->text());
    SystemLog::write(LogLevel, QStringLiteral("Linkwell crashed : Trace ") + myUi.TraceField->toPlainText());
    // Also restores a minimised window.
    SupportWindowLayout::bringToFront(this);
}

void TraceWindow::ShowError(const QString& text)
{
    // The text is logged here and again as the reason line by the other overload, which also logs
    // an empty explanation.
    SystemLog::write(LogLevel, QStringLiteral("Linkwell crashed : ") + text);
    ShowError(text, QString());
}

void TraceWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}

void TraceWindow::PrepareButton_Action()
{
    // Uses the fields' current text, so the mail carries the last report shown.
    LinkOpener::open(this,
        SupportMail::problemReportUrl(
            myUi.ReasonField->text(), myUi.ExplanationField->text(), myUi.TraceField->toPlainText()));
}

void TraceWindow::PushButton1_Action()
{
    // The same quit as the Quit command's: running import jobs end before the program does.
    OrderlyQuit::request(0);
}

void TraceWindow::installAsProblemReporter()
{
    TraceWindowReporter& ours = reporter();
    // Without this check a second call would store our own reporter as previous, and the fallback
    // and uninstall would point back at it.
    if (ours.installed)
        return;
    ours.previous = ProblemReporter::setInstance(&ours);
    ours.installed = true;
}

void TraceWindow::uninstallProblemReporter()
{
    TraceWindowReporter& ours = reporter();
    if (!ours.installed)
        return;
    // Whatever reporter is current is replaced by the one saved at install time.
    ProblemReporter::setInstance(ours.previous);
    ours.previous = nullptr;
    ours.installed = false;
}
