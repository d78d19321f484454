/*
 * Each fuzz check turns raw bytes into a parser input and compares two routes that must agree.
 * Delimited text is parsed whole and in three pieces, and text is decoded whole and in small
 * chunks. vCards and XML dictionaries are written and read back, and mail header parts are
 * measured against their caps. Leading input bytes choose options and cut points, so the fuzzer
 * explores these along with the content. Each check returns a message describing the mismatch, or
 * nothing.
 */
#include "FuzzChecks.h"

#include "addressbook/CardMapper.h"
#include "addressbook/VCardReader.h"
#include "base/ProblemReporter.h"
#include "base/XMLDictionary.h"
#include "base/XmlDict.h"
#include "import/mailfolder/AddressItemParser.h"
#include "import/mailfolder/AddressListSplitter.h"
#include "import/mailfolder/EncodedWordDecoder.h"
#include "import/mailfolder/MailHeaderReader.h"
#include "import/textfile/DelimitedTextParser.h"
#include "platform/TextEncodings.h"

#include <QBuffer>

#include <algorithm>

namespace FuzzChecks {

namespace {

QString hexOf(QByteArrayView bytes)
{
    // Space-separated hex of at most the first 64 bytes, which keeps failure messages short.
    return QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 64)).toByteArray().toHex(' '));
}

// The records' items and ticks as one comparable list.
QList<QStringList> contentsOf(const QList<QuStringListRef>& records)
{
    // A null record becomes an empty row. Every other record gets a last item of + or - for its
    // tick, so a change in selection also counts as a difference.
    QList<QStringList> contents;
    for (const QuStringListRef& record : records)
        contents.append(record
                ? record->items() << (record->IsSelected() ? QStringLiteral("+") : QStringLiteral("-"))
                : QStringList());
    return contents;
}

QList<QStringList> parse(const DelimitedTextOptions& options, const QList<QStringView>& pieces)
{
    // A fresh parser per call, so the whole run and the split run share no state.
    DelimitedTextParser parser(options);
    for (QStringView piece : pieces)
        parser.feed(piece);
    parser.finish();
    return contentsOf(parser.takeRecords());
}

// Nothing of a fuzz run belongs in the system log.
class SilentProblemReporter : public ProblemReporter
{
public:
    void ShowError(const QString&, const QString&) override { }
};

void silenceProblemReports()
{
    // The static initializer installs the reporter on the first call only; later calls do nothing.
    static SilentProblemReporter silent;
    static const bool installed = (ProblemReporter::setInstance(&silent), true);
    Q_UNUSED(installed);
}

} // namespace

Failure delimitedTextSplit(QByteArrayView input)
{
    // Fewer than three bytes leave no room for the choice byte and the two cut bytes, so such
    // input passes.
    if (input.size() < 3)
        return std::nullopt;
    const uchar choice = uchar(input[0]);
    DelimitedTextOptions options;
    // Bit 0 picks the separator, the bits from 1 up (mod 3) the enclosure, and bit 3 trimming.
    // Example: 11 gives Comma, 5 % 3 = 2 and trimming on.
    options.separator = choice & 1 ? DelimitedTextOptions::Comma : DelimitedTextOptions::Tab;
    options.enclosure = (choice >> 1) % 3;
    options.trimData = choice & 8;
    const QString text = QString::fromUtf8(input.sliced(3));
    const QStringView view(text);
    // Cuts run from 0 to the length inclusive and count UTF-16 units of the decoded text. For
    // example, byte 200 on 10 characters gives 200 % 11 = 2. Sorting the cuts keeps all three
    // pieces contiguous.
    qsizetype first = text.isEmpty() ? 0 : uchar(input[1]) % (text.size() + 1);
    qsizetype second = text.isEmpty() ? 0 : uchar(input[2]) % (text.size() + 1);
    if (first > second)
        std::swap(first, second);

    const QList<QStringList> whole = parse(options, { view });
    const QList<QStringList> split
        = parse(options, { view.first(first), view.sliced(first, second - first), view.sliced(second) });
    if (whole != split)
        return QStringLiteral("the records change when the text is cut at %1 and %2").arg(first).arg(second);
    return std::nullopt;
}

Failure textDecoderChunks(QByteArrayView input)
{
    if (input.size() < 2)
        return std::nullopt;
    const QList<TextEncodingRow> rows = TextEncodings::rows();
    // The first byte wraps around the encoding table; chunks are 1 to 7 bytes, so multibyte
    // sequences get split at various offsets.
    const QString encoding = rows.at(uchar(input[0]) % rows.size()).encodingName;
    const qsizetype chunk = uchar(input[1]) % 7 + 1;
    const QByteArrayView bytes = input.sliced(2);

    TextDecoder whole = TextEncodings::decoder(encoding);
    QString wholeText;
    whole.decode(bytes, wholeText);
    whole.finish(wholeText);

    TextDecoder chunked = TextEncodings::decoder(encoding);
    QString chunkedText;
    // The last chunk takes what is left; for example, 10 bytes in chunks of 4 give 4, 4 and 2.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        chunked.decode(bytes.sliced(at, std::min(chunk, bytes.size() - at)), chunkedText);
    chunked.finish(chunkedText);

    if (wholeText != chunkedText)
        return QStringLiteral("%1 in chunks of %2 decodes differently: %3")
            .arg(encoding)
            .arg(chunk)
            .arg(hexOf(bytes));
    if (whole.hasError() != chunked.hasError())
        return QStringLiteral("%1 in chunks of %2 sets the error flag differently").arg(encoding).arg(chunk);
    // The outer loop only detects a surrogate when no error was reported. The inner walk then
    // steps over each high-low pair and fails at the first unpaired one, and break ends the outer
    // loop after that one walk.
    for (QChar c : wholeText) {
        if (c.isSurrogate() && !whole.hasError()) {
            // Pairs are fine; a text with a lone surrogate must have said so.
            for (qsizetype i = 0; i < wholeText.size(); ++i) {
                if (wholeText[i].isHighSurrogate() && i + 1 < wholeText.size()
                    && wholeText[i + 1].isLowSurrogate())
                    ++i;
                else if (wholeText[i].isSurrogate())
                    return QStringLiteral("%1 lets a lone surrogate through without an error").arg(encoding);
            }
            break;
        }
    }
    return std::nullopt;
}

Failure mailHeader(QByteArrayView input)
{
    // QBuffer reads from a QByteArray, so the view is copied.
    QByteArray bytes = input.toByteArray();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const MailHeaderReader::Result header = MailHeaderReader::read(device);
    for (const QString& line : header.lines) {
        if (line.size() > MailHeaderReader::MaxLineBytes)
            return QStringLiteral("a header line of %1 characters passes the cap").arg(line.size());
        // With no colon, indexOf gives -1 and colon + 1 is 0, so the whole line is split.
        const qsizetype colon = line.indexOf(u':');
        const QStringList items = AddressListSplitter::split(QStringView(line).sliced(colon + 1));
        for (const QString& item : items) {
            const AddressItemParser::Parts parts = AddressItemParser::parse(item.trimmed());
            for (const QString* part :
                { &parts.firstName, &parts.lastName, &parts.fullName, &parts.address }) {
                if (part->size() > AddressItemParser::MaxPartLength)
                    return QStringLiteral("a part of %1 characters passes the cap").arg(part->size());
            }
        }
        // The decoded text is not inspected; the call must only return.
        EncodedWordDecoder::decode(line);
    }
    return std::nullopt;
}

Failure vCardRoundTrip(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    const std::optional<VCard> card = VCardReader::read(bytes, nullptr);
    // Input the reader refuses is not a failure; only accepted cards are round-tripped.
    if (!card)
        return std::nullopt;
    // A fixed uid, so both mappings carry the same one and can compare equal.
    const QString uid = QStringLiteral("fuzz");
    const CardMapper::Card first = CardMapper::fromVCard(*card, uid);
    // std::visit calls toVCard for whichever alternative the mapped card holds.
    const QByteArray written = std::visit([](const auto& c) { return CardMapper::toVCard(c); }, first);
    QString reason;
    const std::optional<VCard> again = VCardReader::read(written, &reason);
    if (!again)
        return QStringLiteral("the written card is refused (%1):\n%2")
            .arg(reason, QString::fromUtf8(written));
    // The mapped results are compared, not the bytes, so a different but equivalent spelling of
    // the card passes.
    if (CardMapper::fromVCard(*again, uid) != first)
        return QStringLiteral("the written card reads as another:\n%1").arg(QString::fromUtf8(written));
    return std::nullopt;
}

Failure xmlDictionaryRoundTrip(QByteArrayView input)
{
    silenceProblemReports();
    const XmlDictRef loaded = XmlDict::create();
    // A document the reader refuses passes.
    if (!XMLDictionary::LoadXML(loaded, input.toByteArray()))
        return std::nullopt;
    QByteArray propertyList;
    // Both flavours must write, but only the one written with false is read back.
    if (const XMLDictionary::Result written = XMLDictionary::ExportXMLString(loaded, true, &propertyList);
        !written)
        return QStringLiteral("the property list cannot be written: %1").arg(written.errorString);
    QByteArray text;
    if (const XMLDictionary::Result written = XMLDictionary::ExportXMLString(loaded, false, &text); !written)
        return QStringLiteral("the dictionary cannot be written: %1").arg(written.errorString);
    const XmlDictRef reread = XmlDict::create();
    if (const XMLDictionary::Result read = XMLDictionary::LoadXML(reread, text); !read)
        return QStringLiteral("the written dictionary is refused: %1").arg(read.errorString);
    QByteArray again;
    XMLDictionary::ExportXMLString(reread, false, &again);
    // The second write is compared with the first, not with the input, so the first read may
    // normalise the document.
    if (again != text)
        return QStringLiteral("the dictionary changes when read back:\n%1\n---\n%2")
            .arg(QString::fromUtf8(text), QString::fromUtf8(again));
    return std::nullopt;
}

} // namespace FuzzChecks
