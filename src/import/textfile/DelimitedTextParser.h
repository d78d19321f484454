#pragma once

#include "base/QuStringList.h"
#include "import/textfile/DelimitedTextOptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

/// Splits decoded text into records, fed in pieces of any size (a value, a line end or a
/// doubled quote may be split between two pieces).
///
/// CR, LF and CRLF all end a line, and a blank line is an empty record that is not ticked.
/// Without enclosure a line splits at every separator, and of each pair of adjacent
/// separators (taken from the left without overlap) the empty field between them is one
/// blank, which the field mapping relies on. With an enclosure the text is read as RFC 4180
/// reads it: the separator always splits; a field that starts with the quote may hold
/// separators and line ends (each line end becomes "\n"); a doubled quote in it is one quote;
/// text after the closing quote stays part of the field; an unclosed quote runs to the end.
class DelimitedTextParser
{
public:
    /// Called at every line end, also inside a quoted value; returning false stops the parse.
    using LineCheck = std::function<bool()>;

    explicit DelimitedTextParser(const DelimitedTextOptions& options, LineCheck lineCheck = {});

    /// Parses the text that follows the text fed before. False once the line check stopped it.
    bool feed(QStringView text);
    /// At most how many characters are still to come, the piece about to be fed included
    /// (the bytes left of a file: no import encoding makes more characters than bytes).
    /// A very long value then gets its room at once instead of being copied as it grows.
    void setCharsLeftHint(qint64 chars) { m_charsLeft = chars; }
    /// Ends the input: a last line without line end, or a value whose quote was never
    /// closed, becomes the last record.
    void finish();

    QList<QuStringListRef> takeRecords() { return std::exchange(m_records, {}); }
    /// Lines dropped because a run-time error (out of memory) struck while they were parsed.
    qint64 failedLines() const { return m_failedLines; }
    /// The error of the first failed line.
    QString failure() const { return m_failure; }

private:
    enum class State { LineStart, FieldStart, Unquoted, Quoted, QuoteSeen, SkipLine };

    void parse(QStringView text);
    void saveRun(const char16_t* begin, const char16_t* end);
    void endField(const char16_t* begin, const char16_t* end, bool atSeparator);
    void endRecord();
    void lineEnded();
    void dropLine(const char* what);
    qsizetype fieldStart() const { return m_ends.isEmpty() ? 0 : qsizetype(m_ends.last()); }
    void trimField(qsizetype start);

    char16_t m_separator;
    char16_t m_quote;
    bool m_hasQuote;
    bool m_splits;
    bool m_trim;
    LineCheck m_lineCheck;

    State m_state = State::LineStart;
    bool m_stopped = false;
    // A CR ended the last line (or stood in a value); an LF right after it belongs to it.
    bool m_skipLf = false;
    // Without enclosure: the field began right after a separator, and that separator was the
    // second of a pair whose empty field became a blank.
    bool m_afterSeparator = false;
    bool m_separatorWasPaired = false;
    // The current record's fields back to back, the current field last, and where each
    // finished field ends. Reused from record to record: a record is allocated once, at its
    // end, at its exact size.
    QString m_record;
    QList<quint32> m_ends;
    qint64 m_charsLeft = 0;
    QList<QuStringListRef> m_records;
    qint64 m_failedLines = 0;
    QString m_failure;
};
