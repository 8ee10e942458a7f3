// What the main window lists before the preview opens, by sheet kind: on a 笔顺 sheet the
// characters the stroke data lacks, each once, in the order typed; on the other kinds nothing.

#include "app/main_window/sheet_warnings.h"
#include "copybook/stroke_order_page.h"
#include "support/text/codec.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace hemo {
namespace {

struct WarningCase {
    SheetKind kind;
    const char *words; // UTF-8, comma-separated
    const char16_t *listed;
};

std::vector<std::string> gbk_words(const char *words)
{
    std::vector<std::string> gbk;
    for (const QString &word : QString::fromUtf8(words).split(u','))
        gbk.push_back(codec::qstring_to_gbk(word));
    return gbk;
}

// 丅 and 乭 are GBK characters the stroke data does not have.
TEST(SheetWarnings, StrokeSheetsListTheCharactersWithoutStrokeData)
{
    for (const WarningCase &c :
         {WarningCase{SheetKind::strokes, "火山,火", u""},
          WarningCase{SheetKind::strokes, "丅火,乭,丅", u"丅乭"},
          WarningCase{SheetKind::strokes, "A火B", u"AB"}, WarningCase{SheetKind::trace, "丅火,乭", u""},
          WarningCase{SheetKind::pinyin_quiz, "丅火", u""},
          WarningCase{SheetKind::dictation_paper, "丅火", u""}}) {
        const std::vector<QString> listed = characters_to_list(c.kind, gbk_words(c.words));
        EXPECT_EQ(QStringList(listed.begin(), listed.end()).join(QString()), QString::fromUtf16(c.listed))
            << sheet_kind_name(c.kind).toStdString() << " " << c.words;
    }
}

TEST(SheetWarnings, MessageNamesTheCharacters)
{
    EXPECT_EQ(without_stroke_data_message({QStringLiteral("丅"), QStringLiteral("乭")}),
              QStringLiteral("以下字没有笔顺数据，只印出字形：丅、乭"));
}

} // namespace
} // namespace hemo
