#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <array>
#include <memory>

class MacJapaneseDecoder;

/// A stateful decoder for one of the import encodings (see TextEncodings). Bytes may arrive in
/// chunks of any size: a character split between two chunks is decoded once both have arrived.
/// Bytes that are invalid in the encoding become U+FFFD and set hasError(), and so do the
/// lone surrogates of UTF-16. The text never depends on where a chunk ends.
class TextDecoder
{
public:
    enum class Kind { Invalid, Icu, Utf16, ByteTable, MacJapanese };

    TextDecoder();
    /// An ICU decoder by name.
    explicit TextDecoder(const QString& icuName);
    /// A single-byte decoder from a full table of 256 code units; U+FFFD marks a byte the
    /// encoding lacks.
    explicit TextDecoder(const std::array<char16_t, 256>& table);
    /// UTF-16 whose byte order a byte-order mark decides; big-endian without one.
    static TextDecoder utf16();
    static TextDecoder macJapanese();

    TextDecoder(TextDecoder&&) noexcept;
    TextDecoder& operator=(TextDecoder&&) noexcept;
    ~TextDecoder();

    bool isValid() const { return m_kind != Kind::Invalid; }
    Kind kind() const { return m_kind; }

    /// Decodes the bytes and appends the text to \a out.
    void decode(QByteArrayView bytes, QString& out);
    QString decode(QByteArrayView bytes);
    /// Ends the input: a character left incomplete becomes U+FFFD in \a out and counts as an error.
    void finish(QString& out);

    bool hasError() const;

private:
    void decodeUtf8(QByteArrayView bytes, QString& out);
    void decodeUtf16(QByteArrayView bytes, QString& out);
    void replaceLoneSurrogates(QString& out, qsizetype from);

    Kind m_kind = Kind::Invalid;
    QStringDecoder m_icu;
    std::array<char16_t, 256> m_table {};
    std::unique_ptr<MacJapaneseDecoder> m_macJapanese;
    QByteArray m_bomProbe;
    // UTF-8: the start of a character that the next chunk completes. Qt's decoder would keep
    // it itself, but when the next chunk shows it to be invalid it loses a byte after it.
    QByteArray m_incomplete;
    bool m_utf8 = false;
    // UTF-16: a high surrogate at the end of a chunk, held until its low one arrives.
    QChar m_pendingHighSurrogate;
    bool m_littleEndian = false;
    bool m_error = false;
};
