/*
 * Lists the import pop-up's encodings from a fixed table of row text, encoding name and group,
 * keeping only those this build can decode, and hands out a TextDecoder by name. UTF-16 is always
 * available and gets the byte-order-sensing decoder; Mac Japanese is available when Shift_JIS is;
 * IBM852 goes through a byte table built once from ICU with one entry patched; every other name
 * becomes an ICU decoder.
 */
#include "TextEncodings.h"

#include <array>

namespace {
struct RowSpec
{
    const char* text;
    const char* name;
    // Rows sharing a group number sit together; the table lists groups in ascending order.
    int group;
};

// "Window Latin 1" is the row's text as users know it; "Windows ANSI" stands for the same code
// page as Windows Latin 1.
constexpr RowSpec Rows[] = {
    { "Unicode UTF-8", "UTF-8", 0 },
    { "Unicode UTF-16", "UTF-16", 0 },
    { "US-ASCII", "US-ASCII", 0 },
    { "Macintosh Roman", "macintosh", 0 },
    { "Macintosh Japanese", "x-mac-japanese", 0 },
    { "Window Latin 1", "windows-1252", 0 },
    { "Windows Latin 2", "windows-1250", 1 },
    { "Windows Latin 5", "windows-1254", 1 },
    { "Windows ANSI", "windows-1252", 1 },
    { "DOS Latin 1", "IBM850", 2 },
    { "DOS Latin 2", "IBM852", 2 },
    { "DOS Latin US", "IBM437", 2 },
    { "ISO Latin 1", "ISO-8859-1", 3 },
    { "ISO Latin 2", "ISO-8859-2", 3 },
    { "ISO Latin 3", "ISO-8859-3", 3 },
    { "ISO Latin 4", "ISO-8859-4", 3 },
    { "ISO Latin 5", "ISO-8859-9", 3 },
    { "ISO Latin 6", "ISO-8859-10", 3 },
    { "ISO Latin 7", "ISO-8859-13", 3 },
    { "ISO Latin 8", "ISO-8859-14", 3 },
    { "ISO Latin 9", "ISO-8859-15", 3 },
};

const QString Utf16 = QStringLiteral("UTF-16");
const QString Ibm852 = QStringLiteral("IBM852");

bool icuHas(const char* name)
{
    return QStringDecoder(name).isValid();
}

// ICU leaves byte 0xAA of code page 852 unmapped; in the code page it is the not sign.
std::array<char16_t, 256> ibm852Table()
{
    std::array<char16_t, 256> table {};
    QStringDecoder icu("IBM852", QStringDecoder::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        // Each byte is decoded alone; any result that is not exactly one code unit, such as no
        // output, is stored as U+FFFD, which TextDecoder reads as a missing byte.
        const QString text = icu.decode(QByteArray(1, char(b)));
        table[b] = text.size() == 1 ? text.front().unicode() : char16_t(0xFFFD);
    }
    table[0xAA] = 0x00AC;
    return table;
}
} // namespace

QList<TextEncodingRow> TextEncodings::rows()
{
    QList<TextEncodingRow> rows;
    for (const RowSpec& spec : Rows) {
        const QString name = QString::fromLatin1(spec.name);
        if (isAvailable(name))
            rows.append({ QString::fromLatin1(spec.text), name, spec.group });
    }
    return rows;
}

bool TextEncodings::isAvailable(const QString& encodingName)
{
    if (encodingName == Utf16)
        return true;
    if (encodingName == macJapaneseName())
        return icuHas("Shift_JIS");
    return !encodingName.isEmpty() && icuHas(encodingName.toLatin1().constData());
}

bool TextEncodings::isSingleByte(const QString& encodingName)
{
    return encodingName != QLatin1String("UTF-8") && encodingName != Utf16
        && encodingName != macJapaneseName();
}

QString TextEncodings::rowText(const QString& encodingName)
{
    // windows-1252 appears twice, so the first row, "Window Latin 1", wins.
    for (const RowSpec& spec : Rows) {
        if (encodingName == QLatin1String(spec.name))
            return QString::fromLatin1(spec.text);
    }
    return encodingName;
}

TextDecoder TextEncodings::decoder(const QString& encodingName)
{
    // An unavailable name yields the default TextDecoder, whose kind is Invalid.
    if (!isAvailable(encodingName))
        return TextDecoder();
    if (encodingName == Utf16)
        return TextDecoder::utf16();
    if (encodingName == macJapaneseName())
        return TextDecoder::macJapanese();
    if (encodingName == Ibm852) {
        // Built once, on the first IBM852 request, and copied into each decoder.
        static const std::array<char16_t, 256> table = ibm852Table();
        return TextDecoder(table);
    }
    return TextDecoder(encodingName);
}
