#pragma once

#include <QString>

#include <stdexcept>

/// Base of everything ExcelWriter raises. Callers tell the exceptions apart by type; only a
/// failed write carries a reason, the system's.
class ExcelWriterException : public std::runtime_error
{
public:
    ExcelWriterException()
        : std::runtime_error(std::string())
    { }
};

/// A cell column outside the 256 columns that the format holds.
class xlsColRangeException : public ExcelWriterException
{
};

/// No output could be opened for the worksheet.
class xlsFileNotCreated : public ExcelWriterException
{
};

/// A record operation while no file is open.
class xlsFileNotOpen : public ExcelWriterException
{
};

/// An integer cell value outside 0..65535.
class xlsIntegerValueException : public ExcelWriterException
{
};

/// A record operation that comes too late in the file (settings after cells, anything after
/// the end of the file).
class xlsOutOfSequence : public ExcelWriterException
{
};

/// A cell row outside 1..ExcelWriter::MaxRow (16384, where every reader still follows).
class xlsRowRangeException : public ExcelWriterException
{
};

/// A cell value type the writer does not know, or more cell styles than a cell can name.
class xlsUnsupportedTypeException : public ExcelWriterException
{
};

/// The output took fewer bytes than it was given (a full disk, say), or a file the writer
/// opened itself could not be put in place; reason() says why in the system's words.
class xlsWriteException : public ExcelWriterException
{
public:
    explicit xlsWriteException(const QString& reason)
        : m_reason(reason)
    { }

    QString reason() const { return m_reason; }

private:
    QString m_reason;
};
