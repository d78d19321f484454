/*
 * Provides file helpers for tests and a gtest assertion that compares byte arrays. On a mismatch,
 * it reports the first differing offset, the line it falls on and the bytes around it.
 */
#include "TestFiles.h"

#include <QFile>

#include <algorithm>

// whenUnreadable lets a test tell a file it could not open from an empty one.
QByteArray readTestFile(const QString& path, const QByteArray& whenUnreadable)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : whenUnreadable;
}

bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the open succeeded and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

::testing::AssertionResult sameBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const qsizetype common = std::min(actual.size(), expected.size());
    qsizetype offset = 0;
    while (offset < common && actual[offset] == expected[offset])
        ++offset;
    // Both sides agree up to the offset, so the line starts at the same place in each.
    const QByteArray before = actual.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const auto lineOf = [lineStart](const QByteArray& bytes) {
        const qsizetype end = bytes.indexOf('\n', lineStart);
        // With no newline after lineStart, a length of -1 takes the rest of the array.
        return bytes.mid(lineStart, end < 0 ? -1 : end - lineStart).toStdString();
    };
    const auto around = [offset](const QByteArray& bytes) {
        // Shows up to 40 bytes, starting 16 before the difference and clamped at the start of the
        // array.
        return bytes.mid(std::max<qsizetype>(0, offset - 16), 40).toHex(' ').toStdString();
    };
    return ::testing::AssertionFailure()
        << "first difference at byte offset " << offset << ", line " << before.count('\n') + 1 << " (actual "
        << actual.size() << " bytes, expected " << expected.size() << ")"
        << "\n  actual line:   \"" << lineOf(actual) << "\"\n  expected line: \"" << lineOf(expected)
        << "\"\n  actual bytes near it:   " << around(actual)
        << "\n  expected bytes near it: " << around(expected);
}
