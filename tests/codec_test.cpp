/*
 * Checks the GBK codec on every GB 2312 code and on single characters. It covers the UTF-8, UTF-16
 * and QString directions and what happens to bad input. It also checks UTF-8 validation and
 * decoding from a named charset into GBK. Most expectations are exact byte strings. Unmappable or
 * broken input is expected to turn into '?' characters.
 */
#include "support/text/codec.h"

#include <gtest/gtest.h>

using namespace hemo::codec;

namespace {

// Every GB 2312 code that decodes: symbol rows A1..A9 and hanzi rows B0..F7, cells A1..FE.
std::string all_gb2312()
{
    std::string text;
    // Lead bytes A1..F7 with AA..AF skipped give the symbol rows and the hanzi rows; a pair is
    // kept only when it does not decode to the lone '?' that marks an unmapped code.
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        if (lead >= 0xAA && lead <= 0xAF)
            continue;
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            if (gbk_to_utf8(std::string_view(pair, 2)) != "?")
                text.append(pair, 2);
        }
    }
    return text;
}

}  // namespace

TEST(Codec, Gb2312RoundTripsThroughUtf8AndUtf16)
{
    const std::string gbk = all_gb2312();
    int hanzi = 0;
    // Every kept code is two bytes, so stepping by two visits each lead byte; leads from B0 upward
    // are the hanzi rows.
    for (size_t i = 0; i < gbk.size(); i += 2)
        hanzi += uint8_t(gbk[i]) >= 0xB0;
    // 6763 is the number of hanzi that GB 2312 defines, so a missing or extra hanzi mapping
    // changes this count.
    EXPECT_EQ(hanzi, 6763);
    EXPECT_EQ(utf8_to_gbk(gbk_to_utf8(gbk)), gbk);
    EXPECT_EQ(utf16_to_gbk(gbk_to_utf16(gbk)), gbk);
    EXPECT_EQ(qstring_to_gbk(gbk_to_qstring(gbk)), gbk);
}

TEST(Codec, KnownCharacters)
{
    EXPECT_EQ(gbk_to_utf8("\xD7\xD6"), "字");
    EXPECT_EQ(utf8_to_gbk("字"), "\xD7\xD6");
    EXPECT_EQ(utf8_to_gbk("你好ab"), "\xC4\xE3\xBA\xC3" "ab");
    EXPECT_EQ(gbk_to_qstring("\xA3\xAC"), QStringLiteral("，"));
}

TEST(Codec, ToneMarkedPinyinLettersRoundTrip)
{
    const std::string letters = "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü";
    const std::string gbk = utf8_to_gbk(letters);
    EXPECT_EQ(gbk.find('?'), std::string::npos);
    // The 25 letters each take two GBK bytes, so any letter lost or mapped to '?' breaks the size
    // or the find above.
    EXPECT_EQ(gbk.size(), 2u * 25);
    EXPECT_EQ(gbk_to_utf8(gbk), letters);
}

TEST(Codec, UnmappableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(utf8_to_gbk("a😀b"), "a?b");       // outside the BMP
    EXPECT_EQ(utf8_to_gbk("ḿ"), "?");            // not in GBK
    // Each of the two leftover bytes of the cut-off sequence becomes its own '?', which gives two
    // marks and not one.
    EXPECT_EQ(utf8_to_gbk("a\xE5\xAD"), "a??");   // cut-off sequence
    EXPECT_EQ(utf8_to_gbk("\xC0\xAF"), "??");     // overlong "/"
    EXPECT_EQ(gbk_to_utf8("a\xD7"), "a?");        // lead byte at the end
    // The lead byte takes the byte after it as its trail, so the 'b' is consumed into the single
    // '?'.
    EXPECT_EQ(gbk_to_utf8("\xFF" "b"), "?");     // an unmapped pair is one character
    EXPECT_EQ(gbk_to_utf8("\xA1\x40z"), "?z");
    EXPECT_EQ(utf16_to_gbk(u"\xD800x"), "?x");    // lone surrogate
}

TEST(Codec, Utf8Validation)
{
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("春天 abc"));
    EXPECT_FALSE(is_valid_utf8("\xB4\xBA\xCC\xEC"));  // 春天 in GBK
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // encoded surrogate
}

TEST(Codec, NamedCharsetsDecodeToGbk)
{
    std::string gbk;
    ASSERT_TRUE(charset_to_gbk("字", "utf-8", gbk));
    EXPECT_EQ(gbk, "\xD7\xD6");
    ASSERT_TRUE(charset_to_gbk("\xA6\x72", "big5", gbk));  // 字 in Big5
    EXPECT_EQ(gbk, "\xD7\xD6");
    ASSERT_TRUE(charset_to_gbk("caf\xE9", "iso-8859-1", gbk));
    // A Latin-1 byte above ASCII comes out as a two-byte GBK code, while the ASCII letters pass
    // through unchanged.
    EXPECT_EQ(gbk, "caf\xA8\xA6");
    ASSERT_TRUE(charset_to_gbk("a\xFF" "b", "utf-8", gbk));
    EXPECT_EQ(gbk, "a?b");
    // An unknown charset name returns false and clears the output, which held the result of the
    // call before.
    EXPECT_FALSE(charset_to_gbk("abc", "no-such-charset", gbk));
    EXPECT_TRUE(gbk.empty());
}
