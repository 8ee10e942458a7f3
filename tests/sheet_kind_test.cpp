/*
 * Checks that sheet_kind_from_name finds every kind from its name and from its alias, the alias in
 * any letter case, and that empty, partial or unknown text yields no kind.
 */
#include "copybook/sheet_kind.h"

#include <gtest/gtest.h>

namespace hemo {
namespace {

TEST(SheetKind, EveryKindIsFoundByItsNameAndItsAlias)
{
    for (SheetKind kind : all_sheet_kinds()) {
        EXPECT_EQ(sheet_kind_from_name(sheet_kind_name(kind)), kind);
        EXPECT_EQ(sheet_kind_from_name(sheet_kind_alias(kind)), kind);
        EXPECT_EQ(sheet_kind_from_name(sheet_kind_alias(kind).toUpper()), kind);
    }
    EXPECT_EQ(sheet_kind_from_name(QStringLiteral("看拼音写词语")), SheetKind::pinyin_quiz);
    EXPECT_EQ(sheet_kind_from_name(QStringLiteral("dictation")), SheetKind::dictation_paper);
}

TEST(SheetKind, OtherTextIsNoKind)
{
    // Leading parts of real names ("描", "听写") and unknown words are refused, so the lookup matches
    // only the whole text.
    for (const char16_t *text : {u"", u"描", u"copybook", u"trace2", u"听写"})
        EXPECT_FALSE(sheet_kind_from_name(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

}  // namespace
}  // namespace hemo
