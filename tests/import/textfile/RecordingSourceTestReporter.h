#pragma once

#include "import/SourceTestReporter.h"

#include <QStringList>

#include <functional>

/// Records what a source test reports; cancels after a given number of progress values
/// and runs a hook on each, so a test can change the file while it is read.
class RecordingSourceTestReporter : public SourceTestReporter
{
public:
    void showProgress() override { ++shown; }
    void setProgressMaximum(qint64 value) override
    {
        ++maximumCalls;
        maximum = value;
    }
    void setProgressValue(qint64 value) override
    {
        ++valueCalls;
        lastValue = value;
        if (onValue)
            onValue(valueCalls);
    }
    void closeProgress() override { ++closed; }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isCanceled() const override
    {
        ++cancelChecks;
        return cancelAfterChecks >= 0 && cancelChecks > cancelAfterChecks;
    }

    int shown = 0;
    int closed = 0;
    int maximumCalls = 0;
    qint64 maximum = -1;
    int valueCalls = 0;
    qint64 lastValue = -1;
    QStringList messages;
    /// Negative: never cancel.
    qint64 cancelAfterChecks = -1;
    mutable qint64 cancelChecks = 0;
    std::function<void(int call)> onValue;
};
