/*
 * Turns a QuABImporter's signals into GUI work. Each test or import run opens a fresh progress
 * window in front of the owner window, and later signals update that window through guarded
 * pointers that go null once it is deleted. Messages become warning boxes, or system log entries
 * once windowClosed() has been called. After that call, an import window that opens cancels itself
 * at once, so its canceled() signal still reaches CancelImport.
 */
#include "ImportEngineWindows.h"

#include "addressbook/AddressBook.h"
#include "import/ImportProgressWindow.h"
#include "import/QuABImporter.h"
#include "import/TestFileProgressWindow.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"
#include "widgets/OwnedWindowPlacement.h"

#include <QWidget>

namespace {
const char* const messageTitle = "Contaflux";
}

// Parented to the owner window, so it is deleted with it, and its connections to the engine end
// then too.
ImportEngineWindows::ImportEngineWindows(QuABImporter* engine, QWidget* window)
    : QObject(window)
    , m_engine(engine)
    , m_window(window)
{
    connect(engine, &QuABImporter::messageRequested, this, &ImportEngineWindows::showMessage);

    connect(engine, &QuABImporter::testProgressShown, this, [this] {
        // A window closed by the user is gone; each test gets a fresh one.
        if (m_testWindow)
            m_testWindow->close();
        m_testWindow = new TestFileProgressWindow(m_window);
        OwnedWindowPlacement::inFrontOf(m_testWindow, m_window);
        m_testWindow->show();
    });
    connect(engine, &QuABImporter::testProgressMaximumChanged, this, [this](qint64 maximum) {
        if (m_testWindow)
            m_testWindow->SetMaximum(maximum);
    });
    connect(engine, &QuABImporter::testProgressValueChanged, this, [this](qint64 value) {
        if (m_testWindow)
            m_testWindow->SetValue(value);
    });
    connect(engine, &QuABImporter::testProgressClosed, this, [this] {
        if (m_testWindow)
            m_testWindow->close();
    });

    connect(engine, &QuABImporter::importProgressShown, this, [this] {
        if (m_importWindow)
            m_importWindow->close();
        // ImportProgressWindow sets WA_DeleteOnClose, so closing it deletes it and m_importWindow
        // turns null.
        m_importWindow = new ImportProgressWindow(m_window);
        // A new run starts with no save seen, so its first save signal always counts as a change
        // of total.
        m_saveTotal = -1;
        connect(m_importWindow, &ImportProgressWindow::canceled, m_engine, &QuABImporter::CancelImport);
        OwnedWindowPlacement::inFrontOf(m_importWindow, m_window);
        m_importWindow->show();
        // A run that opens after the owner window has closed is cancelled straight away, and
        // canceled() reaches the engine through the connection above.
        if (m_windowClosed)
            m_importWindow->Cancel();
    });
    connect(engine, &QuABImporter::importProgressMaximumChanged, this, [this](qint64 maximum) {
        if (m_importWindow)
            m_importWindow->SetMaximum(maximum);
    });
    connect(engine, &QuABImporter::importProgressChanged, this,
        [this](qint64 value, int successCount, int duplicateCount) {
            if (!m_importWindow)
                return;
            // The counts are set on every signal, but SetValue drops updates that come within 30
            // ticks of the last one it accepted.
            m_importWindow->SetDuplicateCount(duplicateCount);
            m_importWindow->SetSucessCount(successCount);
            m_importWindow->SetValue(value);
        });
    connect(engine, &QuABImporter::importProgressTextChanged, this, [this](const QString& text) {
        if (m_importWindow)
            m_importWindow->SetText(text);
    });
    connect(engine, &QuABImporter::importSaveProgressChanged, this, [this](qint64 written, qint64 total) {
        if (!m_importWindow)
            return;
        // The save is a phase of its own: its line, its bar over the cards and its estimate.
        if (total != m_saveTotal) {
            // Example: the first save signal (0, 500) sets the text and a maximum of 500; later
            // signals with a total of 500 only move the bar.
            m_saveTotal = total;
            m_importWindow->SetText(QStringLiteral("Saving..."));
            m_importWindow->SetMaximum(total);
        }
        m_importWindow->SetValue(written);
    });
    connect(engine, &QuABImporter::importProgressClosed, this, [this] {
        if (m_importWindow) {
            m_importWindow->hide();
            m_importWindow->close();
        }
    });

    // Runs once, either when the engine finishes opening the book or on the next pass of the event
    // loop, and stays silent when a book is there.
    auto tellWhenUnavailable = [this, engine] {
        if (engine->hasAddressBook())
            return;
        // The store's reason, when it has one, says what the user can do about it.
        const QString reason = engine->addressBook() ? engine->addressBook()->errorString() : QString();
        showMessage(QStringLiteral("Sorry, but we failed to connect to your address book")
            + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
    };
    if (engine->isOpeningAddressBook())
        connect(engine, &QuABImporter::addressBookOpened, this, tellWhenUnavailable);
    else // after the window is built and shown, not in the middle of its construction
        QMetaObject::invokeMethod(this, tellWhenUnavailable, Qt::QueuedConnection);
}

void ImportEngineWindows::windowClosed()
{
    // From here on, showMessage writes to the log instead of showing a box, and an import window
    // that opens later cancels itself.
    m_windowClosed = true;
    // An import window that importProgressClosed has already hidden is not cancelled again.
    if (m_importWindow && m_importWindow->isVisible())
        m_importWindow->Cancel();
}

void ImportEngineWindows::showMessage(const QString& text)
{
    // A box whose window has gone would come out of nowhere; the log keeps what it said.
    if (m_windowClosed) {
        SystemLog::write(SystemLog::Warning, text);
        return;
    }
    UiServices::instance().message(m_window, QMessageBox::Warning, QLatin1String(messageTitle), text);
}
