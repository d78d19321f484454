#include "addressbook/VCardWriter.h"

namespace {

constexpr qsizetype MaxLineOctets = 75;

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void VCardWriter::appendFolded(QByteArray& out, QStringView line)
{
    QByteArray bytes = line.toUtf8();
    // A NUL makes the card binary to every reader, ours included: it never reaches the file.
    if (bytes.contains('\0'))
        bytes.removeIf([](char c) { return c == '\0'; });
    qsizetype pos = 0;
    qsizetype room = MaxLineOctets;
    while (bytes.size() - pos > room) {
        // Never cut a character's UTF-8 sequence in two: readers decode each physical line.
        qsizetype cut = pos + room;
        while (cut > pos && isUtf8Continuation(bytes[cut]))
            --cut;
        out.append(bytes.constData() + pos, cut - pos);
        out.append("\r\n ");
        pos = cut;
        room = MaxLineOctets - 1; // the leading blank counts
    }
    out.append(bytes.constData() + pos, bytes.size() - pos);
    out.append("\r\n");
}

QByteArray VCardWriter::write(const QStringList& contentLines)
{
    QByteArray out;
    out.reserve(256);
    out.append("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    for (const QString& line : contentLines)
        appendFolded(out, line);
    out.append("END:VCARD\r\n");
    return out;
}
