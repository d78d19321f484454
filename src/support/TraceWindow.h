#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The problem report window, titled "Major Problem": shows a grave failure's reason,
/// explanation and call trace, writes them to the system log, and offers to prepare a
/// support mail or to quit. Not modal: a report returns to its caller at once. One shared
/// instance; closing it discards it.
class TraceWindow : public QWidget
{
    Q_OBJECT

public:
    /// The shared instance, created (and shown) when there is none.
    static TraceWindow* instance();
    /// The shared instance, or nullptr when there is none.
    static TraceWindow* existing();

    /// Shows the report, writes its three lines to the system log and brings the window to
    /// the front.
    void ShowError(const QString& reason, const QString& explanation);
    /// Logs the text, then shows it as the reason with an empty explanation.
    void ShowError(const QString& text);

    /// Makes the core's problem reports open this window; a report from another thread is
    /// handed to the GUI thread. Called once at start-up.
    static void installAsProblemReporter();
    /// Puts back the reporter that was in use before installAsProblemReporter().
    static void uninstallProblemReporter();

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLabel* ReasonField = nullptr;
        QLabel* ExplanationField = nullptr;
        QPlainTextEdit* TraceField = nullptr;
        QPushButton* PushButton1 = nullptr;
        QPushButton* PrepareButton = nullptr;
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TraceWindow();
    void PrepareButton_Action();
    void PushButton1_Action();

    Controls myUi;
};
