#pragma once

#include "base/QuStringList.h"
#include "import/SourceTestReporter.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// Every test file of a test program includes this header: gtest's printers are templates,
// and one file without this overload would make QString print as raw bytes everywhere.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// Records what a source test reports; can answer "canceled" from the n-th check on.
class RecordingReporter : public SourceTestReporter
{
public:
    void showProgress() override { calls.append(QStringLiteral("show")); }
    void setProgressMaximum(qint64 maximum) override { calls.append(QStringLiteral("max %1").arg(maximum)); }
    void setProgressValue(qint64 value) override { values.append(value); }
    void closeProgress() override { calls.append(QStringLiteral("close")); }
    void showMessage(const QString& text) override { messages.append(text); }
    bool isCanceled() const override { return cancelFromCheck >= 0 && ++checks > cancelFromCheck; }

    QStringList calls;
    QList<qint64> values;
    QStringList messages;
    int cancelFromCheck = -1;
    mutable int checks = 0;
};

/// Records as rows of text, for comparisons that print.
inline QList<QStringList> rowsOf(const QList<QuStringListRef>& records)
{
    QList<QStringList> rows;
    for (const QuStringListRef& record : records)
        rows.append(record->items());
    return rows;
}
