#pragma once

#include "import/ImportProgressWindow.h"
#include "import/TestFileProgressWindow.h"

#include <QObject>
#include <QPointer>

class QuABImporter;
class QWidget;

/// The GUI side of an import engine: creates, drives and closes its test and import
/// progress windows and shows its message boxes (through UiServices), all on the GUI
/// thread, from the engine's signals. The import window makes one for its engine:
///     new ImportEngineWindows(&myABImporter, this);
/// and connects testFinished() to EnablePreview (for a test that was not stopped) and
/// jobFinished() to clearing its group box. When the engine has no address book it tells the
/// user once, after the window is built.
///
/// When the window closes while a job runs, windowClosed() keeps the job's progress on view
/// until it ends, as if Cancel had been pressed, and no message box comes any more: what the
/// job would still say goes to the system log.
class ImportEngineWindows : public QObject
{
    Q_OBJECT

public:
    ImportEngineWindows(QuABImporter* engine, QWidget* window);

    TestFileProgressWindow* testProgressWindow() const { return m_testWindow; }
    ImportProgressWindow* importProgressWindow() const { return m_importWindow; }

    /// The import window has closed; the engine's job has been cancelled and is ending.
    void windowClosed();

private:
    void showMessage(const QString& text);

    QuABImporter* m_engine;
    QPointer<QWidget> m_window;
    QPointer<TestFileProgressWindow> m_testWindow;
    QPointer<ImportProgressWindow> m_importWindow;
    qint64 m_saveTotal = -1; // cards of the save the import window shows; -1 before it
    bool m_windowClosed = false;
};
