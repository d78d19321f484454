#pragma once

#include <stdexcept>

/// Base of everything ExcelWriter raises. The writer's exceptions carry no message: callers
/// tell them apart by type, and the export turns every one of them into one error text.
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

/// No output could be opened for the worksheet, or (for a file the writer opened itself)
/// the finished file could not be put in place.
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
