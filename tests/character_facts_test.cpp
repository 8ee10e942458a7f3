#include "strokes/character_facts.h"

#include <gtest/gtest.h>

namespace hemo {
namespace {

struct Expected {
    char32_t character;
    int strokes;
    const char16_t *radical;
    const char16_t *structure;
};

// Radicals as school dictionaries give them (江 under 氵, 肠 under 月), the stroke counts of the
// mainland forms, and a character that is its own radical.
TEST(CharacterFacts, SchoolRadicalsStrokeCountsAndStructures)
{
    const Expected table[] = {
        {U'火', 4, u"火", u"独体结构"}, {U'江', 6, u"氵", u"左右结构"}, {U'肠', 7, u"月", u"左右结构"},
        {U'盖', 11, u"皿", u"上下结构"}, {U'国', 8, u"囗", u"全包围结构"}, {U'问', 6, u"门", u"半包围结构"},
        {U'品', 9, u"口", u"品字结构"}, {U'必', 5, u"心", u"独体结构"}, {U'一', 1, u"一", u"独体结构"},
    };
    for (const Expected &row : table) {
        const auto facts = character_facts(row.character);
        ASSERT_TRUE(facts) << QString::fromUcs4(&row.character, 1).toStdString();
        EXPECT_EQ(facts->total_strokes, row.strokes);
        EXPECT_EQ(facts->radical, QString::fromUtf16(row.radical));
        EXPECT_EQ(facts->structure, QString::fromUtf16(row.structure));
    }
}

TEST(CharacterFacts, NothingForWhatIsNoGbkCharacter)
{
    EXPECT_FALSE(character_facts(U'A'));
    EXPECT_FALSE(character_facts(U'가'));
    EXPECT_FALSE(character_facts(0x20000));
}

}  // namespace
}  // namespace hemo
