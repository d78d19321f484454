#pragma once

#include "export/ExportProgressProtocol.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <optional>

class ExportProgressWindow;
class QWidget;

/// The export progress window as an exporter on a worker thread drives it. The exporter's
/// calls may come from any thread: each one is recorded and handed to the GUI thread, which
/// shows the latest state in the window at its next turn of the event loop. Several calls
/// between two turns come out as one update of the window, so a fast export never floods the
/// event loop. The cancel flag is atomic and read by the exporter directly.
///
/// One relay serves one export: its window and its cancel flag start fresh. Make it, and
/// destroy it, on the GUI thread; destroying it closes its window.
class ExportProgressRelay : public QObject, public ExportProgressProtocol
{
    Q_OBJECT

public:
    /// \a windowParent: the window that the progress window stays in front of.
    explicit ExportProgressRelay(QWidget* windowParent);
    ~ExportProgressRelay() override;

    void Show() override;
    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    void SetSucessCount(int count) override;
    void SetText(const QString& text) override;
    bool IsCanceled() override { return m_canceled.load(std::memory_order_relaxed); }
    void Close() override;

    /// Stops the export at its next check. GUI thread or any other.
    void cancel() { m_canceled.store(true, std::memory_order_relaxed); }

    /// Shows the window now, as the export starts, before its exporter reports anything
    /// (gathering the contacts comes first, and takes seconds in a large book). GUI thread.
    void showNow();

    /// The progress window while it is on screen; nullptr before Show and after Close.
    ExportProgressWindow* window() const;

signals:
    /// The exporter's call has been recorded. Comes on the exporter's thread, outside the
    /// relay's lock: a receiver connected directly runs at the exporter's pace, and may hold
    /// it there (tests do).
    void reported();

private:
    struct State
    {
        bool show = false;
        bool close = false;
        std::optional<int> maximum;
        std::optional<int> value;
        std::optional<int> count;
        std::optional<QString> text;
    };

    /// Records a change and makes sure one update is on its way.
    template <class Change> void post(Change change);
    void apply();
    void makeWindow();

    QMutex m_mutex;
    State m_pending; // guarded by m_mutex
    bool m_updateQueued = false; // guarded by m_mutex
    std::atomic<bool> m_canceled { false };

    QPointer<QWidget> m_windowParent;
    QPointer<ExportProgressWindow> m_window;
    bool m_windowMade = false;
    bool m_closed = false;
};
