#pragma once

#include "import/TickClock.h"

#include <QWidget>

class QLabel;
class QProgressBar;

/// Shows how far a source test has got: a counter, a bar and the time left. Driven by the
/// engine's queued signals on the GUI thread (see ImportEngineWindows); takes no input.
class TestFileProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TestFileProgressWindow(QWidget* parent = nullptr);

    /// Sets the total, restarts the estimate clock and refreshes the counter.
    void SetMaximum(qint64 maximum);
    /// Moves the bar and renews the estimate when more than 60 ticks have passed since the
    /// last update; refreshes the counter (with the value of the last update) every time.
    void SetValue(qint64 value);

    TickClock& tickClock() { return myClock; }

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QProgressBar* ProgressBar1 = nullptr;
        QLabel* EstEndInfo = nullptr;
        QLabel* AmountText = nullptr;
    };

private:
    void showAmount();
    void showBarValue(qint64 value);

    Controls myUi;

    TickClock myClock;
    qint64 myLastTicks = 0;
    qint64 myStartTicks = 0;
    qint64 myMaximum = 0;
    qint64 myValue = 0;
};
