#include "TraceWindow.h"

#include "SupportMail.h"
#include "SupportWindowLayout.h"
#include "app/OrderlyQuit.h"
#include "app/ProblemReporter.h"
#include "app/QuTracer.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QThread>

namespace {

using namespace SupportWindowLayout;

constexpr QSize kWindowSize(608, 305);
constexpr int kLogLevel = SystemLog::ProblemReport;

const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::Label, "StaticText1", { 20, 14, 100, 20 }, QStringLiteral("Reason"), LeftTop,
            RightAligned | Arial },
        { Kind::Label, "ReasonField", { 138, 14, 451, 20 }, QStringLiteral("-"), LeftTop | Right, Arial },
        { Kind::Label, "StaticText5", { 20, 46, 100, 20 }, QStringLiteral("Explanation"), LeftTop,
            RightAligned | Arial },
        { Kind::Label, "ExplanationField", { 138, 46, 451, 20 }, QStringLiteral("-"), LeftTop | Right,
            Arial },
        { Kind::Separator, "Separator1", { 20, 78, 569, 4 }, {}, LeftTop | Right },
        { Kind::Label, "StaticText2", { 15, 94, 105, 20 }, QStringLiteral("Technical Details"), LeftTop,
            RightAligned | Arial },
        { Kind::TextArea, "TraceField", { 138, 94, 451, 148 }, {}, AllEdges, Arial },
        // The cancel button's Escape is not bound: Escape closes the window instead of quitting.
        { Kind::PushButton, "PushButton1", { 356, 265, 69, 20 }, QStringLiteral("Quit"), Right | Bottom },
        { Kind::PushButton, "PrepareButton", { 437, 265, 152, 20 }, QStringLiteral("Request Support"),
            Right | Bottom, DefaultButton },
    };
    return controls;
}

QPointer<TraceWindow> g_window;

bool onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Hands the core's reports to the window, on the GUI thread. Without a widget application
// (a tool run without windows) the reports go to the reporter that was in use before.
class TraceWindowReporter : public ProblemReporter
{
public:
    void ShowError(const QString& reason, const QString& explanation) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            if (previous)
                previous->ShowError(reason, explanation);
            return;
        }
        if (onGuiThread()) {
            TraceWindow::instance()->ShowError(reason, explanation);
            return;
        }
        // The caller goes on at once; the window shows the report when the event loop runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [reason, explanation] { TraceWindow::instance()->ShowError(reason, explanation); },
            Qt::QueuedConnection);
    }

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
    SystemLog::write(kLogLevel, QStringLiteral("Linkwell crashed"));
    prepareWindow(this, "TraceWindow", QStringLiteral("Major Problem"), kWindowSize);

    const QHash<QString, QWidget*> controls = build(this, controlTable());
    ReasonField = qobject_cast<QLabel*>(controls.value(QStringLiteral("ReasonField")));
    ExplanationField = qobject_cast<QLabel*>(controls.value(QStringLiteral("ExplanationField")));
    TraceField = qobject_cast<QPlainTextEdit*>(controls.value(QStringLiteral("TraceField")));
    // The trace is one line of trace points; a long one scrolls sideways.
    TraceField->setLineWrapMode(QPlainTextEdit::NoWrap);
    PushButton1 = qobject_cast<QPushButton*>(controls.value(QStringLiteral("PushButton1")));
    PrepareButton = qobject_cast<QPushButton*>(controls.value(QStringLiteral("PrepareButton")));

    connect(PrepareButton, &QPushButton::clicked, this, &TraceWindow::PrepareButton_Action);
    connect(PushButton1, &QPushButton::clicked, this, &TraceWindow::PushButton1_Action);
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
    ReasonField->setText(reason);
    ExplanationField->setText(explanation);
    TraceField->setPlainText(QuTracer::GetTrace());
    SystemLog::write(kLogLevel, QStringLiteral("Linkwell crashed : Reason ") + ReasonField->text());
    SystemLog::write(kLogLevel, QStringLiteral("Linkwell crashed : Explanation ") + ExplanationField->text());
    SystemLog::write(kLogLevel, QStringLiteral("Linkwell crashed : Trace ") + TraceField->toPlainText());
    bringToFront(this);
}

void TraceWindow::ShowError(const QString& text)
{
    SystemLog::write(kLogLevel, QStringLiteral("Linkwell crashed : ") + text);
    ShowError(text, QString());
}

void TraceWindow::PrepareButton_Action()
{
    UiServices::instance().openUrl(SupportMail::problemReportUrl(
        ReasonField->text(), ExplanationField->text(), TraceField->toPlainText()));
}

void TraceWindow::PushButton1_Action()
{
    // The same quit as the Quit command's: running import jobs end before the program does.
    OrderlyQuit::request(0);
}

void TraceWindow::installAsProblemReporter()
{
    TraceWindowReporter& ours = reporter();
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
    ProblemReporter::setInstance(ours.previous);
    ours.previous = nullptr;
    ours.installed = false;
}
