#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

/// The checks behind the fuzz targets. Each takes one input of any bytes, runs it through a
/// parser and checks what came out, not only that nothing crashed; it returns what went wrong,
/// or nothing. libFuzzer calls them in the fuzz targets, the replay test on every file of the
/// corpus, so an input that once failed stays fixed.
namespace FuzzChecks {

using Failure = std::optional<QString>;

/// The first byte chooses the separator, enclosure and trimming, the next two where the text
/// is cut; the rest is the text. Parsed whole and fed in three pieces, the records must be the
/// same.
Failure delimitedTextSplit(QByteArrayView input);
/// The first byte chooses the encoding, the second the chunk size. Decoded whole and in
/// chunks, the text and the error flag must be the same.
Failure textDecoderChunks(QByteArrayView input);
/// Reads the input as a mail message's header and takes every address header apart: no part
/// may exceed its cap, and the header reader must keep every line within its own.
Failure mailHeader(QByteArrayView input);
/// A card that the store's reader accepts must read as the same contact or group once the
/// store's writer has written it.
Failure vCardRoundTrip(QByteArrayView input);
/// A document that the dictionary reader accepts must be written in both flavours, and read
/// back and written again to the same text.
Failure xmlDictionaryRoundTrip(QByteArrayView input);

struct Target
{
    const char* name; // the corpus folder and the fuzz program's suffix
    Failure (*check)(QByteArrayView input);
};

/// Every target, for the replay test.
inline constexpr Target Targets[] = {
    { "delimited_text", &delimitedTextSplit },
    { "text_decoder", &textDecoderChunks },
    { "mail_header", &mailHeader },
    { "vcard", &vCardRoundTrip },
    { "xml_dictionary", &xmlDictionaryRoundTrip },
};

} // namespace FuzzChecks
