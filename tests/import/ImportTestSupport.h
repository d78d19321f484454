/*
 * Builds record and record-set fixtures and a reporter that logs every callback an import job
 * makes, so tests can check what a job reported and in what order. makeRecordSet wraps each row
 * with makeRecord, so every row starts selected. RecordingImportReporter files each kind of call
 * into its own list: show, maximum, text and close go into one ordered events list, and progress,
 * saves and messages are kept apart. canceled is atomic so it can be raised on a thread other than
 * the one calling isCanceled.
 */
#pragma once

#include "import/ImportJobReporter.h"
#include "import/RecordSet.h"

#include "WorkerHold.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

/// A record with the given fields, ticked or not.
inline QuStringListRef makeRecord(const QStringList& fields, bool selected = true)
{
    auto record = QuStringListRef::create();
    for (const QString& field : fields)
        record->Append(field);
    record->SetSelected(selected);
    return record;
}

inline RecordSetPtr makeRecordSet(const QList<QStringList>& rows, const QStringList& header = {})
{
    auto set = QSharedPointer<RecordSet>::create();
    for (const QStringList& row : rows)
        set->records.append(makeRecord(row));
    // An empty header list leaves the set's header as it was, so a test can build a set without
    // one.
    if (!header.isEmpty())
        set->header = makeRecord(header);
    return set;
}

/// Remembers what the import job reported, in order.
class RecordingImportReporter : public ImportJobReporter
{
public:
    // The arguments of one setProgress call, kept in call order in progress.
    struct Progress
    {
        qint64 value;
        int success;
        int duplicates;
    };

    void showProgress() override { events.append(QStringLiteral("show")); }
    void setProgressMaximum(qint64 maximum) override { events.append(QStringLiteral("max %1").arg(maximum)); }
    void setProgress(qint64 value, int successCount, int duplicateCount) override
    {
        progress.append({ value, successCount, duplicateCount });
        // The hook runs inside the job's own call and on its thread, so a test can act at an exact
        // progress point, for example by raising canceled.
        if (onProgress)
            onProgress(value);
    }
    void setProgressText(const QString& text) override
    {
        events.append(QStringLiteral("text ") + text);
        if (onText)
            onText(text);
    }
    void closeProgress() override { events.append(QStringLiteral("close")); }
    void setSaveProgress(qint64 written, qint64 total) override { saves.append({ written, total }); }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isCanceled() const override { return canceled; }

    QStringList events;
    QStringList messages;
    QList<Progress> progress;
    QList<QPair<qint64, qint64>> saves; // cards written, of how many
    std::atomic<bool> canceled { false };
    std::function<void(qint64)> onProgress;
    std::function<void(const QString&)> onText;
};
