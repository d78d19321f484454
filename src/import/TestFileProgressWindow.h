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

    TickClock& tickClock() { return m_clock; }

private:
    void showAmount();
    void showBarValue(qint64 value);

    QLabel* StaticText1;
    QProgressBar* ProgressBar1;
    QLabel* EstEndInfo;
    QLabel* AmountText;

    TickClock m_clock;
    qint64 myLastTicks = 0;
    qint64 myStartTicks = 0;
    qint64 m_maximum = 0;
    qint64 m_value = 0;
};
