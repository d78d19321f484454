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
/// and connects testFinished() to EnablePreview and jobFinished() to clearing its group box.
/// When the engine has no address book it tells the user once, after the window is built.
class ImportEngineWindows : public QObject
{
    Q_OBJECT

public:
    ImportEngineWindows(QuABImporter* engine, QWidget* window);

    TestFileProgressWindow* testProgressWindow() const { return m_testWindow; }
    ImportProgressWindow* importProgressWindow() const { return m_importWindow; }

private:
    void showMessage(const QString& text);

    QuABImporter* m_engine;
    QPointer<QWidget> m_window;
    QPointer<TestFileProgressWindow> m_testWindow;
    QPointer<ImportProgressWindow> m_importWindow;
    qint64 m_saveTotal = -1; // cards of the save the import window shows; -1 before it
};
