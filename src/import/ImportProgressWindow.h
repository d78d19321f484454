#pragma once

#include "import/TickClock.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

/// Shows how far an import has got and offers Cancel. Driven by the engine's queued signals
/// on the GUI thread (see ImportEngineWindows); Cancel only raises the flag and emits
/// canceled(), and the job decides what to stop.
class ImportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ImportProgressWindow(QWidget* parent = nullptr, TickClock::Source ticks = {});

    void SetMaximum(qint64 maximum);
    /// Moves the bar and renews the estimate when more than 30 ticks have passed since the
    /// last update; otherwise changes nothing.
    void SetValue(qint64 value);
    void SetSucessCount(int count);
    /// A count of 0 leaves the field as it is.
    void SetDuplicateCount(int count);
    void SetText(const QString& text);
    bool IsCanceled() const { return myIsCanceled; }
    /// What the Cancel button does, for a job cancelled by other means (its window closed).
    void Cancel() { PushButton1_Action(); }

    TickClock& tickClock() { return myClock; }

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLabel* MessageText = nullptr;
        QProgressBar* MainProgressBar = nullptr;
        QPushButton* PushButton1 = nullptr;
        QLabel* SuccessCountField = nullptr;
        QLabel* DuplicateCountField = nullptr;
        QLabel* EstEndInfo = nullptr;
    };

signals:
    void canceled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PushButton1_Action();

    Controls myUi;

    TickClock myClock;
    bool myIsCanceled = false;
    // After Cancel the estimate line says so until the job starts its next phase.
    bool myEstimateHeld = false;
    qint64 myStartTicks = 0;
    qint64 myLastTicks = 0;
    qint64 myMaximum = 100;
    qint64 myValue = 0;
};
