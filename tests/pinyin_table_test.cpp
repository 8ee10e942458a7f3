#include "pinyin/table.h"
#include "support/text/codec.h"

#include <gtest/gtest.h>

#include <map>

using namespace hemo;

namespace {

std::string gbk(std::string_view utf8)
{
    return codec::utf8_to_gbk(utf8);
}

// The table as head character -> reading, both in UTF-8 for readable failures. Fails the
// test on any entry that is not one double-byte character followed by a reading.
std::map<std::string, std::string> table_entries()
{
    std::map<std::string, std::string> entries;
    const std::string_view table = pinyin_table();
    for (size_t begin = 0; begin < table.size();) {
        const size_t end = table.find(',', begin);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "text after the last comma at byte " << begin;
            break;
        }
        const std::string_view entry = table.substr(begin, end - begin);
        const std::string head = codec::gbk_to_utf8(entry.substr(0, 2));
        EXPECT_TRUE(entry.size() > 2 && static_cast<unsigned char>(entry[0]) >= 0x81)
            << "malformed entry at byte " << begin;
        EXPECT_TRUE(entries.emplace(head, codec::gbk_to_utf8(entry.substr(2))).second)
            << head << " is the head of two entries";
        begin = end + 1;
    }
    return entries;
}

bool is_ideograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

}  // namespace

TEST(PinyinTable, DecodesCompletelyAsGbk)
{
    const std::string_view table = pinyin_table();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), ',');
    // The table holds no "?", so one in the UTF-8 text marks a byte pair iconv rejected.
    const std::string utf8 = codec::gbk_to_utf8(table);
    EXPECT_EQ(utf8.find('?'), std::string::npos);
    EXPECT_EQ(codec::utf8_to_gbk(utf8), table);
}

TEST(PinyinTable, EveryEntryIsAnIdeographWithAReadingInPinyinLetters)
{
    const std::u16string allowed = u"abcdefghijklmnopqrstuvwxyzāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü";
    const auto entries = table_entries();
    EXPECT_GT(entries.size(), 20000u);
    for (const auto &[head, reading] : entries) {
        const std::u16string head16 = codec::gbk_to_utf16(gbk(head));
        EXPECT_TRUE(head16.size() == 1 && is_ideograph(head16[0])) << head;
        const std::u16string reading16 = codec::gbk_to_utf16(gbk(reading));
        EXPECT_EQ(reading16.find_first_not_of(allowed), std::u16string::npos) << head << reading;
    }
}

TEST(PinyinTable, CoversEveryGb2312Hanzi)
{
    const auto entries = table_entries();
    int covered = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA)  // the five empty cells of row 55
                continue;
            const char pair[2] = {char(lead), char(trail)};
            const std::string hanzi = codec::gbk_to_utf8(std::string_view(pair, 2));
            const bool found = entries.count(hanzi) == 1;
            EXPECT_TRUE(found) << hanzi;
            covered += found;
        }
    }
    EXPECT_EQ(covered, 6763);
}

// Readings a page must show: common words, characters with several readings, the readings
// chosen over Unihan's, and readings whose Unihan letters GBK cannot carry.
TEST(PinyinTable, KnownReadings)
{
    const char *rows[] = {
        // common words and characters with several readings
        "你nǐ", "好hǎo", "我wǒ", "们men", "中zhōng", "国guó", "一yī", "二èr", "人rén",
        "长zhǎng", "乐lè", "了le", "着zhe", "得dé", "的de", "和hé", "重zhòng", "都dōu",
        "还hái", "数shù", "爱ài", "愛ài", "八bā", "拔bá", "毐ǎi",
        // the program's own readings
        "行háng", "不bú", "觉jiào", "地dì", "为wéi", "分fèn", "只zhī", "吖ā", "傱shuǎn",
        "厑ae", "乲cal", "硛ceok", "隽jùn",
        // everyday readings
        "子zǐ", "迹jì", "绩jì", "脊jǐ", "框kuàng", "肋lèi", "罗luó", "茸róng", "啥shá",
        "甚shèn", "萎wěi", "驯xùn", "帧zhēn", "著zhù", "卓zhuó", "卜bǔ", "佛fó", "嚼jiáo",
        "茄qié", "似sì", "拓tuò", "剥bāo", "匙chí", "颇pō", "杠gàng", "甸diàn", "掺chān",
        "哮xiào", "辗zhǎn", "怔zhèng", "拽zhuài", "椎zhuī", "幢zhuàng", "拗ào", "嗦suō",
        "潦liáo", "谩màn", "沤òu", "澎péng", "傀kuǐ",
        // jun with tone marks like every other syllable; plain letters for ḿ and ń
        "君jūn", "军jūn", "俊jùn", "骏jùn", "呣m", "嗯en",
        // compatibility ideographs read like their canonical twins
        "郎láng", "隣lín",
    };
    const auto entries = table_entries();
    for (const std::string row : rows) {
        const std::string head = row.substr(0, 3);  // one CJK character is 3 UTF-8 bytes
        const auto entry = entries.find(head);
        ASSERT_NE(entry, entries.end()) << head;
        EXPECT_EQ(head + entry->second, row);
        EXPECT_EQ(codec::gbk_to_utf8(pinyin_of_char(pinyin_table(), gbk(head), ",")), row.substr(3));
    }
}

TEST(PinyinTable, PinyinOfWord)
{
    struct Case {
        const char *word, *line;
    };
    const Case cases[] = {
        {"你好", "nǐ hǎo "},
        {"春天ab", "chūn tiān ab"},
        {"行", "háng "},
        {"银行", "yín háng "},
        {"长", "zhǎng "},
        {"长大", "zhǎng dà "},
        {"君", "jūn "},
        {"。", "。"},
        {"你，好", "nǐ ，hǎo "},
        {"1 a\r\n", "1 a\r\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codec::gbk_to_utf8(pinyin_of_word(gbk(c.word))), c.line) << c.word;
}

TEST(PinyinTable, LoneLeadByteAtTheEndIsCopied)
{
    EXPECT_EQ(pinyin_of_word(gbk("你") + "\xC4"), gbk("nǐ ") + "\xC4");
    EXPECT_EQ(pinyin_of_word("\xB0"), "\xB0");
}

TEST(PinyinTable, PinyinOfCharSearchesAtCharacterBoundaries)
{
    // 啊 is B0 A1 and “ is A1 B0: in 啊啊 the bytes of “ stand across the two characters.
    const std::string table = gbk("啊啊x,“y,毐ǎi,z");
    struct Case {
        const char *character, *separator, *expected;
    };
    const Case cases[] = {
        {"“", ",", "y"},
        {"啊", ",", "啊x"},
        {"ǎ", ",", "i"},       // a tone letter yields the rest of the first reading holding it
        {"毐", "i", "ǎ"},      // any separator
        {"毐", "|", "ǎi,z"},   // no separator after it: the rest of the table
        {"你", ",", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codec::gbk_to_utf8(pinyin_of_char(table, gbk(c.character), c.separator)), c.expected)
            << c.character << " " << c.separator;
}

// pinyin_of_word reads from an index; it must agree with the table search. The rows: the
// first and last, symbols and pinyin letters (which also stand inside readings), the first,
// a middle and the last of GB 2312's hanzi, and the compatibility ideographs.
TEST(PinyinTable, WordLookupAgreesWithTableSearch)
{
    const std::string_view table = pinyin_table();
    for (int lead : {0x81, 0xA1, 0xA3, 0xA4, 0xA8, 0xA9, 0xB0, 0xD7, 0xF7, 0xFD, 0xFE}) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const std::string character(pair, 2);
            const std::string reading = pinyin_of_char(table, character, ",");
            EXPECT_EQ(pinyin_of_word(character), reading.empty() ? character : reading + " ")
                << std::hex << lead << " " << trail;
        }
    }
}
