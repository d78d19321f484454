#include "DelimitedTextParser.h"

#include <QtAlgorithms>

#include <algorithm>
#include <exception>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

// Records up to this length are copied out of the record buffer, which keeps its capacity for
// the next one; longer ones are handed over whole rather than copied.
constexpr qsizetype CopyLimit = 64 * 1024;

bool isLineEnd(char16_t c)
{
    return c == Cr || c == Lf;
}

// The first of s[i, n) that is a, b or c; n when there is none. Values are long runs of plain
// characters: eight of them are compared at a time.
qsizetype findAny(const char16_t* s, qsizetype i, qsizetype n, char16_t a, char16_t b, char16_t c)
{
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    const __m128i vc = _mm_set1_epi16(short(c));
    for (; n - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, va), _mm_cmpeq_epi16(units, vb)), _mm_cmpeq_epi16(units, vc));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + qCountTrailingZeroBits(uint(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        const char16_t unit = s[i];
        if (unit == a || unit == b || unit == c)
            return i;
    }
    return n;
}
} // namespace

DelimitedTextParser::DelimitedTextParser(const DelimitedTextOptions& options, LineCheck lineCheck)
    : m_separator(options.separator == DelimitedTextOptions::Tab ? u'\t' : u',')
    , m_quote(options.enclosure == DelimitedTextOptions::SingleQuotes ? u'\'' : u'"')
    , m_hasQuote(options.enclosure == DelimitedTextOptions::DoubleQuotes
          || options.enclosure == DelimitedTextOptions::SingleQuotes)
    , m_splits(true)
    , m_trim(options.trimData)
    , m_lineCheck(std::move(lineCheck))
{
    const bool knownSeparator
        = options.separator == DelimitedTextOptions::Tab || options.separator == DelimitedTextOptions::Comma;
    if (!knownSeparator) {
        // Nothing splits: with an enclosure the line is one field, without one it gives none.
        m_separator = Lf;
        m_splits = m_hasQuote;
    }
}

bool DelimitedTextParser::feed(QStringView text)
{
    if (!m_stopped)
        parse(text);
    return !m_stopped;
}

void DelimitedTextParser::parse(QStringView text)
{
    const char16_t* const s = text.utf16();
    const qsizetype n = text.size();
    const char16_t separator = m_separator;
    const char16_t quote = m_quote;

    qsizetype i = 0;
    // The current field's characters in this piece start at runStart; in QuoteSeen they end at
    // runEnd, the closing quote.
    qsizetype runStart = 0;
    qsizetype runEnd = 0;

    // After a field ended at the terminator s[j].
    auto terminate = [&](qsizetype j) {
        i = j + 1;
        const char16_t c = s[j];
        if (isLineEnd(c)) {
            endRecord();
            m_state = State::LineStart;
            m_skipLf = c == Cr;
            lineEnded();
        } else {
            m_state = State::FieldStart;
            m_afterSeparator = true;
        }
    };

    for (;;) {
        try {
            while (i < n && !m_stopped) {
                if (m_skipLf) {
                    m_skipLf = false;
                    if (s[i] == Lf) {
                        ++i;
                        runStart = runEnd = i;
                        continue;
                    }
                }
                switch (m_state) {
                case State::LineStart:
                    if (isLineEnd(s[i])) {
                        endRecord();
                        m_skipLf = s[i] == Cr;
                        ++i;
                        lineEnded();
                        continue;
                    }
                    m_afterSeparator = false;
                    m_separatorWasPaired = false;
                    m_state = State::FieldStart;
                    [[fallthrough]];
                case State::FieldStart:
                    if (m_hasQuote && s[i] == quote) {
                        m_state = State::Quoted;
                        runStart = ++i;
                        continue;
                    }
                    m_state = State::Unquoted;
                    runStart = i;
                    [[fallthrough]];
                case State::Unquoted: {
                    const qsizetype j = findAny(s, i, n, separator, Cr, Lf);
                    i = j;
                    if (j == n)
                        break;
                    endField(s + runStart, s + j, !isLineEnd(s[j]));
                    terminate(j);
                    continue;
                }
                case State::Quoted: {
                    const qsizetype j = findAny(s, i, n, quote, Cr, Lf);
                    i = j;
                    if (j == n)
                        break;
                    if (s[j] == quote) {
                        runEnd = j;
                        m_state = State::QuoteSeen;
                        i = j + 1;
                        continue;
                    }
                    i = j + 1;
                    if (s[j] == Cr) {
                        // CR and CRLF inside a value become the "\n" that LF already is.
                        saveRun(s + runStart, s + j);
                        m_record.append(Lf);
                        m_skipLf = true;
                        runStart = i;
                    }
                    lineEnded();
                    continue;
                }
                case State::QuoteSeen: {
                    const char16_t c = s[i];
                    if (c == quote) {
                        // "a""b" is a"b.
                        saveRun(s + runStart, s + runEnd);
                        m_record.append(quote);
                        m_state = State::Quoted;
                        runStart = ++i;
                        continue;
                    }
                    if (isLineEnd(c) || c == separator) {
                        endField(s + runStart, s + runEnd, !isLineEnd(c));
                        terminate(i);
                        continue;
                    }
                    // Text after the closing quote stays in the field: "a"b is ab.
                    saveRun(s + runStart, s + runEnd);
                    m_state = State::Unquoted;
                    runStart = i;
                    continue;
                }
                case State::SkipLine: {
                    qsizetype j = i;
                    while (j < n && !isLineEnd(s[j]))
                        ++j;
                    i = j;
                    if (j == n)
                        break;
                    m_state = State::LineStart;
                    m_skipLf = s[j] == Cr;
                    i = j + 1;
                    lineEnded();
                    continue;
                }
                }
            }
            if (!m_stopped) {
                if (m_state == State::Unquoted || m_state == State::Quoted)
                    saveRun(s + runStart, s + n);
                else if (m_state == State::QuoteSeen)
                    saveRun(s + runStart, s + runEnd);
            }
            return;
        } catch (const std::exception& error) {
            // Out of memory while this line was parsed: the line is dropped, the rest is read.
            dropLine(error.what());
            runStart = runEnd = i;
        }
    }
}

void DelimitedTextParser::finish()
{
    if (m_stopped)
        return;
    try {
        switch (m_state) {
        case State::LineStart:
        case State::SkipLine:
            break;
        case State::FieldStart:
        case State::Unquoted:
        case State::Quoted:
        case State::QuoteSeen:
            // What is left of the field waits in m_record.
            endField(nullptr, nullptr, false);
            endRecord();
            break;
        }
    } catch (const std::exception& error) {
        dropLine(error.what());
    }
    m_state = State::LineStart;
    m_skipLf = false;
}

void DelimitedTextParser::saveRun(const char16_t* begin, const char16_t* end)
{
    if (begin == end)
        return;
    const qint64 needed = m_record.size() + (end - begin);
    const qint64 bound = m_record.size() + m_charsLeft;
    if (needed > m_record.capacity() && needed > CopyLimit && bound > needed) {
        // A value this long may run to the end of the file (an unclosed quote, a file of
        // one line). Room for that at once spares copying it at every doubling; pages it
        // never fills are never touched.
        m_record.reserve(bound);
    }
    m_record.append(QStringView(begin, end));
}

void DelimitedTextParser::endField(const char16_t* begin, const char16_t* end, bool atSeparator)
{
    const qsizetype start = fieldStart();
    saveRun(begin, end);
    const bool empty = m_record.size() == start;
    if (m_trim && !empty)
        trimField(start);

    if (!m_hasQuote) {
        // The blank of an empty field between two separators: "a,,b" is a; " "; b and
        // "a,,,b" is a; " "; ""; b. Trimming makes it empty again.
        const bool blank = empty && atSeparator && m_afterSeparator && !m_separatorWasPaired;
        m_separatorWasPaired = blank;
        if (blank && !m_trim)
            m_record.append(u' ');
    }
    if (m_splits)
        m_ends.append(quint32(m_record.size()));
    else
        m_record.truncate(start);
}

void DelimitedTextParser::trimField(qsizetype start)
{
    const QStringView field = QStringView(m_record).mid(start);
    const QStringView trimmed = field.trimmed();
    if (trimmed.size() == field.size())
        return;
    const qsizetype leading = trimmed.isEmpty() ? 0 : trimmed.data() - field.data();
    if (leading > 0)
        std::copy(trimmed.begin(), trimmed.end(), m_record.begin() + start);
    m_record.truncate(start + trimmed.size());
}

void DelimitedTextParser::endRecord()
{
    auto record = QuStringListRef::create();
    if (!m_ends.isEmpty()) {
        QString text;
        if (m_record.size() > CopyLimit) {
            text = std::exchange(m_record, QString());
            if (text.capacity() - text.size() > text.size() / 4)
                text.squeeze();
        } else {
            text = QString(m_record.constData(), m_record.size());
        }
        record->SetItems(std::move(text), QList<quint32>(m_ends.cbegin(), m_ends.cend()));
    }
    m_record.resize(0);
    m_ends.resize(0);
    m_records.append(std::move(record));
}

void DelimitedTextParser::lineEnded()
{
    if (m_lineCheck && !m_lineCheck())
        m_stopped = true;
}

void DelimitedTextParser::dropLine(const char* what)
{
    ++m_failedLines;
    if (m_failure.isEmpty())
        m_failure = QString::fromLocal8Bit(what);
    m_ends.clear();
    m_record = QString();
    m_state = State::SkipLine;
}
