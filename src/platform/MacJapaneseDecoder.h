#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

/// Mac OS Japanese: Shift_JIS as ICU knows it, with Apple's own single bytes (0x5C is the yen
/// sign, 0x80 the backslash, 0xA0 and 0xFD-0xFF are symbols) and the symbols of lead byte 0x81
/// that Apple maps to other code points. ICU has no such converter, and its Shift_JIS also
/// swaps the control bytes 0x1A, 0x1C and 0x7F, which Apple's table keeps as they are.
class MacJapaneseDecoder
{
public:
    MacJapaneseDecoder();

    void decode(QByteArrayView bytes, QString& out);
    /// A lead byte left at the end of the input becomes U+FFFD and an error.
    void finish(QString& out);
    bool hasError() const { return m_error || m_shiftJis.hasError(); }

private:
    void flush(QString& out);

    QStringDecoder m_shiftJis;
    QByteArray m_run;
    uchar m_lead = 0;
    bool m_error = false;
};
