#include "import/textfile/UnicodeSniffer.h"

#include <gtest/gtest.h>

namespace {
bool looksLikeUtf8(const QByteArray& bytes, qsizetype pieceSize)
{
    UnicodeSniffer sniffer;
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        sniffer.feed(QByteArrayView(bytes.mid(at, pieceSize)));
    return sniffer.looksLikeUtf8();
}
} // namespace

// Plain ASCII is skipped several bytes at a time; a multi-byte character, or a broken one,
// must count at any place of the text and wherever the pieces are cut.
TEST(UnicodeSniffer, SeesEveryMultiByteCharacterWhereverItStands)
{
    for (int at = 0; at < 24; ++at) {
        const QByteArray head(at, 'a');
        const QByteArray tail(24 - at, 'z');
        for (qsizetype pieceSize : { 1, 3, 8, 100 }) {
            SCOPED_TRACE(testing::Message() << "at " << at << " pieces of " << pieceSize);
            EXPECT_TRUE(looksLikeUtf8(head + "\xC3\xAB" + tail, pieceSize));
            EXPECT_TRUE(looksLikeUtf8(head + "\xF0\x9F\x98\x80" + tail, pieceSize));
            EXPECT_FALSE(looksLikeUtf8(head + "\xC3" + tail, pieceSize));
            EXPECT_FALSE(looksLikeUtf8(head + "\xAB" + tail, pieceSize));
            EXPECT_FALSE(looksLikeUtf8(head + tail, pieceSize));
            EXPECT_FALSE(looksLikeUtf8(head + tail + "\xE2\x82", pieceSize));
        }
    }
}
