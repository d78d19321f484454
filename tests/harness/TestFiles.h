#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

/// The bytes of the file at \a path, or \a whenUnreadable when it cannot be opened.
QByteArray readTestFile(const QString& path, const QByteArray& whenUnreadable = QByteArray());

/// Replaces the file at \a path with \a bytes; false when they could not all be written.
bool writeTestFile(const QString& path, const QByteArray& bytes);

/// Equal, or a failure that says where the bytes first differ: the byte offset with the bytes
/// around it in hex (for binary and UTF-16 output) and the line with both sides' text.
::testing::AssertionResult sameBytes(const QByteArray& actual, const QByteArray& expected);
