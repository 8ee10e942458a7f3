#include "meaning/meaning_lookups.h"
#include "meaning/meaning_page.h"
#include "copybook/page_backgrounds.h"

#include "common/gbk.h"
#include "common/pdf_tools.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QGlyphRun>

#include <gtest/gtest.h>

using namespace hemo;
using hemo::test::gbk;

namespace {

// The first row and column with dark ink inside `area`, or (-1, -1).
QPoint first_ink(const QImage &page, const QRect &area)
{
    int top = -1, left = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 100) {
                top = top < 0 ? y : top;
                left = left < 0 ? x : std::min(left, x);
            }
    return {left, top};
}

bool has_ink(const QImage &page, const QRect &area)
{
    return first_ink(page, area).y() >= 0;
}

// "【i】" entries of a one-reading answer for words 1..count.
MeaningTexts entries(int count, const std::string &definition = "\"释义。\"")
{
    std::vector<MeaningAnswer> answers;
    for (int i = 1; i <= count; ++i)
        answers.push_back({gbk("【字】【拼音】【\"zì\"】<br>") + definition + "<br>", true, {}});
    return meaning_texts(answers);
}

}  // namespace

TEST(MeaningPage, TextIsWrappedAsTheFontTagWithTheQuotesRemoved)
{
    // The worked example: the view shows ‹【1】【你】【拼音】【nǐ】›, a line break, ‹AB›.
    const std::string left = gbk("【1】【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>");
    EXPECT_EQ(meaning_html(left),
              QStringLiteral("<font size=\"6\"face=\"Arial\" color=\"black\">【1】【你】【拼音】【nǐ】<br>AB<br></font>"));
    QTextDocument document;
    int pixels = 0;
    lay_out_meaning_text(document, left, &pixels);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("【1】【你】【拼音】【nǐ】\nAB\n"));
    EXPECT_EQ(pixels, meaning_largest_font_pixels);  // two short lines grow as far as they may
    // A quote escaped in the JSON text loses its quote and keeps its backslash.
    QTextDocument escaped;
    lay_out_meaning_text(escaped, gbk("\"称\\\"好\\\"的。\""));
    EXPECT_EQ(escaped.toPlainText(), QStringLiteral("称\\好\\的。"));
}

TEST(MeaningPage, LatinFaceHoldsEveryPinyinLetterAtBrowserSizeSix)
{
    QFont latin(meaning_latin_family());
    latin.setPixelSize(32);
    EXPECT_EQ(QFontInfo(latin).family(), meaning_latin_family()) << "the face is installed";
    const QRawFont raw = QRawFont::fromFont(latin);
    for (char32_t letter : {U'ǖ', U'ǘ', U'ǚ', U'ǜ', U'ü', U'ā', U'é', U'ǐ', U'ò'})
        EXPECT_TRUE(raw.supportsCharacter(letter)) << int(letter);
    EXPECT_TRUE(QRawFont::fromFont(QFont(meaning_chinese_family())).supportsCharacter(U'你'));

    // Laid out in that face: the line is as wide as the face measures it at the size used.
    QTextDocument document;
    int pixels = 0;
    lay_out_meaning_text(document, gbk("ǖǘǚǜ"), &pixels);
    ASSERT_GT(document.size().height(), 0);
    const QTextLine line = document.begin().layout()->lineAt(0);
    latin.setPixelSize(pixels);
    const QFontMetricsF metrics(latin);
    EXPECT_NEAR(line.naturalTextWidth(), metrics.horizontalAdvance(QStringLiteral("ǖǘǚǜ")), 0.5);
}

TEST(MeaningPage, InkStartsAtTheTopLeftOfEachHalf)
{
    const QImage page = compose_meaning_page(gbk("【1】【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>"), {});
    ASSERT_EQ(page.size(), QSize(3508, 2480));
    const QPoint ink = first_ink(page, QRect(80, 80, 400, 200));
    EXPECT_GE(ink.x(), 80);
    EXPECT_LE(ink.x(), 80 + 20);
    EXPECT_GE(ink.y(), 80);
    EXPECT_LE(ink.y(), 80 + 30);
    EXPECT_FALSE(has_ink(page, QRect(1796, 80, 1640, 2340))) << "an empty right half stays blank";
    // The frames of the background are still there.
    EXPECT_TRUE(page.copy(0, 0, 70, 70) == meaning_page_background().copy(0, 0, 70, 70));

    // Eleven words: word 11 at the top of the right half, nothing below its entry of two lines.
    const MeaningTexts eleven = entries(11);
    const QImage both = compose_meaning_page(eleven.meanings_left, eleven.meanings_right);
    const QPoint right = first_ink(both, QRect(1796, 80, 400, 200));
    EXPECT_LE(right.x(), 1796 + 20);
    EXPECT_LE(right.y(), 80 + 30);
    const int three_lines = 3 * meaning_page_font_pixels(eleven.meanings_left, eleven.meanings_right) * 14 / 10;
    EXPECT_FALSE(has_ink(both, QRect(1796, 80 + three_lines, 1640, 2340 - three_lines)));
    EXPECT_TRUE(has_ink(both, QRect(80, 700, 1640, 100))) << "the left half holds ten entries";
}

TEST(MeaningPage, TextGrowsWhileItFitsShrinksWhenItDoesNotAndIsCutLast)
{
    struct Case {
        int words;
        int repeat;             // how often the definition is repeated per entry
        int largest, smallest;  // the page's font size lies within
        bool cut;
    };
    const Case cases[] = {
        {3, 1, 56, 56, false},    // a few words grow to the largest size
        {10, 8, 54, 34, false},   // ten longer entries grow part of the way
        {20, 24, 30, 22, false},  // twenty long entries shrink below the starting size
        {20, 80, 20, 20, true},   // too long even at the smallest size
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " words, " << c.repeat << " repeats");
        std::string definition;
        for (int i = 0; i < c.repeat; ++i)
            definition += gbk("\"优点多的，使人满意的。\"");
        const MeaningTexts texts = entries(c.words, definition);
        const int page_pixels = meaning_page_font_pixels(texts.meanings_left, texts.meanings_right);
        EXPECT_GE(page_pixels, c.smallest);
        EXPECT_LE(page_pixels, c.largest);
        QTextDocument document;
        int pixels = 0;
        lay_out_meaning_text(document, texts.meanings_left, &pixels);
        EXPECT_EQ(pixels, page_pixels) << "both halves hold as much";
        EXPECT_LE(document.size().height(), meaning_picture_height);
        if (pixels < meaning_largest_font_pixels)
            EXPECT_GT(document.size().height(), meaning_picture_height * 0.85) << "the text fills its half";
        EXPECT_EQ(document.toPlainText().endsWith(QStringLiteral("……")), c.cut);
    }
}

TEST(MeaningPage, AHalfWithFewEntriesTakesTheSizeOfTheFullerOne)
{
    std::string long_definition;
    for (int i = 0; i < 8; ++i)
        long_definition += gbk("\"优点多的，使人满意的。\"");
    const MeaningTexts eleven = entries(11, long_definition);
    int left = 0, right = 0;
    QTextDocument document;
    lay_out_meaning_text(document, eleven.meanings_left, &left);
    lay_out_meaning_text(document, eleven.meanings_right, &right);
    EXPECT_EQ(right, meaning_largest_font_pixels);
    EXPECT_LT(left, right);
    EXPECT_EQ(meaning_page_font_pixels(eleven.meanings_left, eleven.meanings_right), left);
    EXPECT_EQ(meaning_page_font_pixels(eleven.meanings_right, {}), right) << "an empty half does not count";

    // Drawn: three words at 56 px reach far further down their half than at the 32 px of old.
    const MeaningTexts three = entries(3);
    const QImage page = compose_meaning_page(three.meanings_left, three.meanings_right);
    EXPECT_TRUE(has_ink(page, QRect(80, 80 + 6 * 32 * 14 / 10, 1640, 100)));
}

TEST(MeaningPage, PaintingOnAPdfKeepsTheTextAsText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page2.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        QPainter painter(&writer);
        paint_meaning_page(painter, gbk("【1】【你】【拼音】【\"nǐ\"】<br>\"hello\"<br>"), gbk("【11】【好】<br>"));
    }
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("hello"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nǐ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("【11】【好】"))) << text.toStdString();
}

