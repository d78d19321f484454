#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// What Debian's xlrd reads from a worksheet file (opened with formatting_info=True).
struct XlrdSheet
{
    QString error; // xlrd's or the checker's complaint; empty when the file opened
    int rowCount = 0;
    int columnCount = 0;
    QList<QStringList> rows; // the rows asked for, in order
    bool headingRowBold = false; // every cell of row 1 in a bold font
    bool dataRowsPlain = false; // every cell below row 1 in a font that is not bold
    bool allRightAligned = false;
    QStringList fontNames;
    QList<int> fontHeights; // in twentieths of a point
};

/// Reads \a path with xlrd and returns the rows \a rowIndexes (0-based; negative counts from
/// the end) and the formatting summary.
XlrdSheet readWithXlrd(const QString& path, const QList<int>& rowIndexes);
