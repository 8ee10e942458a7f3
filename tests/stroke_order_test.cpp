// The stroke-order data as shipped, the 笔顺 sheet painted from it and hemo-sheets --print-strokes.

#include "cli/stroke_listing.h"
#include "config/folders.h"
#include "copybook/copybook_anchors.h"
#include "copybook/copybook_page.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "copybook/stroke_order_page.h"
#include "strokes/character_facts.h"
#include "strokes/stroke_drawing.h"
#include "strokes/stroke_table.h"
#include "support/text/codec.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace hemo {
namespace {

QString data_text(const QString &name)
{
    QFile file(data_folder() + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

const StrokeTable &table()
{
    const StrokeTable *shipped = shipped_stroke_table();
    EXPECT_NE(shipped, nullptr);
    return *shipped;
}

TEST(StrokeData, CoversEveryCharacterOfTheShippedWordList)
{
    QFile file(word_list_path(QStringLiteral(HEMO_BIN_DIR)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString list = codec::gbk_to_qstring(file.readAll().toStdString());
    QString missing;
    int checked = 0;
    for (const QString &line :
         list.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        for (const char32_t character : line.section(u'|', 5).toUcs4()) {
            if (character < 0x3400)
                continue;
            ++checked;
            if (!table().contains(character))
                missing += QString::fromUcs4(&character, 1);
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(missing, QString());
}

// Level 1 of the common-character table: the data's stroke count is Unihan's for each of them.
TEST(StrokeData, StrokeCountsAreUnihansForTheCommonCharacters)
{
    const QList<uint> common = data_text(QStringLiteral("level1_characters.txt")).trimmed().toUcs4();
    ASSERT_EQ(common.size(), 3500);
    QStringList different;
    for (const char32_t character : common) {
        const auto strokes = table().strokes(character);
        const auto facts = character_facts(character);
        if (!strokes || !facts || strokes->count() != facts->total_strokes)
            different << QString::fromUcs4(&character, 1);
    }
    EXPECT_EQ(different.join(u' '), QString());
}

struct NamedCharacter {
    char32_t character;
    const char16_t *names;
};

// Checked by hand against each character's outlines, including those whose order is often
// taught wrong and the two the corrections file reorders (盖: 竖 before the last 横 of its top;
// 肠: 横折折折钩 before the 撇).
TEST(StrokeData, StrokeNamesOfCheckedCharacters)
{
    const NamedCharacter table_of_names[] = {
        {U'盖', u"点 撇 横 横 竖 横 竖 横折 竖 竖 横"},
        {U'肠', u"撇 横折钩 横 横 横折折折钩 撇 撇"},
        {U'必', u"点 卧钩 点 撇 点"},
        {U'方', u"点 横 横折钩 撇"},
        {U'车', u"横 撇折 横 竖"},
        {U'母', u"竖折 横折钩 点 横 点"},
        {U'舟', u"撇 撇 横折钩 点 横 点"},
        {U'里', u"竖 横折 横 横 竖 横 横"},
        {U'出', u"竖折 竖 竖 竖折 竖"},
        {U'凹', u"竖 横折折 竖 横折 横"},
        {U'凸', u"竖 横 竖 横折折折 横"},
        {U'乃', u"横折折折钩 撇"},
        {U'及', u"撇 横折折撇 捺"},
        {U'匕', u"撇 竖弯钩"},
        {U'万', u"横 横折钩 撇"},
        {U'九', u"撇 横折弯钩"},
        {U'力', u"横折钩 撇"},
        {U'天', u"横 横 撇 捺"},
    };
    for (const NamedCharacter &row : table_of_names) {
        const auto strokes = table().strokes(row.character);
        ASSERT_TRUE(strokes);
        EXPECT_EQ(strokes->names.join(u' '), QString::fromUtf16(row.names))
            << QString::fromUcs4(&row.character, 1).toStdString();
    }
}

// Each class of stroke the data and the classifier once named wrongly, where the component
// stands alone and inside other characters, beside the look-alikes that keep their own name.
TEST(StrokeData, StrokeClassesNamedAlikeWhereverTheirComponentStands)
{
    const NamedCharacter table_of_names[] = {
        // 提 where the rise is slight: 马's last stroke, 非's fourth, 女 on the left ...
        {U'马', u"横折 竖折折钩 提"},
        {U'妈', u"撇点 撇 提 横折 竖折折钩 提"},
        {U'非', u"竖 横 横 提 竖 横 横 横"},
        {U'好', u"撇点 撇 提 横撇 竖钩 横"},
        {U'如', u"撇点 撇 提 竖 横折 横"},
        // ... but not 鸟's 横, nor 女 below another component
        {U'鸟', u"撇 横折钩 点 竖折折钩 横"},
        {U'要', u"横 竖 横折 竖 竖 横 撇点 撇 横"},
        // 阝 is 横撇弯钩, 乃 keeps 横折折折钩
        {U'阳', u"横撇弯钩 竖 竖 横折 横 横"},
        {U'那', u"横折钩 横 横 撇 横撇弯钩 竖"},
        {U'乃', u"横折折折钩 撇"},
        // 殳 and 几 on top bend; 凹's turn is 横折折
        {U'没', u"点 点 提 撇 横折弯 横撇 捺"},
        {U'朵', u"撇 横折弯 横 竖 撇 捺"},
        {U'凹', u"竖 横折折 竖 横折 横"},
        // 几 and 九 end in 横折弯钩, 风 and 气 keep 横斜钩
        {U'几', u"撇 横折弯钩"},
        {U'杂', u"撇 横折弯钩 横 竖钩 撇 点"},
        {U'风', u"撇 横斜钩 撇 点"},
        {U'气', u"撇 横 横 横斜钩"},
        // 手's 弯钩; 于 and 亲 keep 竖钩
        {U'手', u"撇 横 横 弯钩"},
        {U'于', u"横 横 竖钩"},
        // 酉 bends as 四 and 西 do; 山 and 母 turn a corner
        {U'酒', u"点 点 提 横 竖 横折 撇 竖弯 横 横"},
        {U'西', u"横 竖 横折 撇 竖弯 横"},
        {U'四', u"竖 横折 撇 竖弯 横"},
        {U'山', u"竖 竖折 竖"},
        // 皮's and 饣's 横钩, alone and in 被
        {U'皮', u"横钩 撇 竖 横撇 捺"},
        {U'被', u"点 横撇 竖 撇 点 横钩 撇 竖 横撇 捺"},
        {U'饭', u"撇 横钩 竖提 撇 撇 横撇 捺"},
    };
    for (const NamedCharacter &row : table_of_names) {
        const auto strokes = table().strokes(row.character);
        ASSERT_TRUE(strokes);
        EXPECT_EQ(strokes->names.join(u' '), QString::fromUtf16(row.names))
            << QString::fromUcs4(&row.character, 1).toStdString();
    }
}

// The corrected order is the order of the outlines too, not only of the names: 盖's fifth
// stroke is the 竖 (tall and narrow), its sixth the 横 below it.
TEST(StrokeData, CorrectionsReorderTheOutlines)
{
    const auto strokes = table().strokes(U'盖');
    ASSERT_TRUE(strokes);
    const QRectF vertical = strokes->outlines[4].boundingRect();
    const QRectF horizontal = strokes->outlines[5].boundingRect();
    EXPECT_GT(vertical.height(), vertical.width());
    EXPECT_GT(horizontal.width(), horizontal.height());
    EXPECT_LT(horizontal.center().y(), vertical.center().y()); // y points up in the data
}

TEST(StrokeData, NothingForWhatTheDataLacks)
{
    EXPECT_FALSE(table().strokes(U'A'));
    EXPECT_FALSE(table().contains(0x20000));
    EXPECT_FALSE(StrokeTable::open(QStringLiteral(HEMO_FIXTURES_DIR "/no such table.bin")));
}

// A table damaged in any of the ways a disk or a copy damages files is known when opened, with
// what is wrong, never read as characters without strokes.
TEST(StrokeData, ADamagedTableIsRefusedWhenOpenedWithItsFault)
{
    QFile shipped(data_folder() + QStringLiteral("/stroke_order.bin"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray whole = shipped.readAll();
    const auto with_checksum = [](QByteArray bytes) {
        // A damage that also mended the checksum: only the layout checks can find it.
        bytes.chop(4);
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        crc ^= 0xFFFFFFFFu;
        for (int k = 0; k < 4; ++k)
            bytes += char((crc >> (8 * k)) & 0xFF);
        return bytes;
    };
    // The first index entry's offset, pointed past the end.
    const qsizetype names_end = [&] {
        qsizetype at = 8;
        for (int i = 0; i < qFromLittleEndian<quint16>(whole.constData() + 6); ++i)
            at += 1 + quint8(whole[at]);
        return at;
    }();
    QByteArray bad_offset = whole;
    const quint32 far = quint32(whole.size() + 100);
    qToLittleEndian(far, bad_offset.data() + names_end + 4 + 4);
    QByteArray bad_version = whole;
    bad_version[4] = 2;
    QByteArray flipped = whole;
    flipped[whole.size() / 3] = char(flipped[whole.size() / 3] ^ 0x40);
    const std::pair<QByteArray, QString> cases[] = {
        {whole.left(whole.size() / 2), QStringLiteral("校验和不符")},
        {whole.left(10), QStringLiteral("文件只有 10 字节")},
        {flipped, QStringLiteral("校验和不符")},
        {with_checksum(bad_offset), QStringLiteral("索引第 1 项越界")},
        {bad_version, QStringLiteral("版本 2，本程序读版本 3")},
        {QByteArray("PK\x03\x04 not a table at all"), QStringLiteral("不是笔顺数据文件")},
    };
    QTemporaryDir dir;
    for (const auto &[bytes, damage] : cases) {
        const QString path = dir.filePath(QStringLiteral("table.bin"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const StrokeTableOpening opened = StrokeTable::open_checked(path);
        EXPECT_FALSE(opened.table);
        EXPECT_FALSE(opened.missing);
        EXPECT_EQ(opened.damage, damage);
    }
    const StrokeTableOpening missing = StrokeTable::open_checked(dir.filePath(QStringLiteral("none.bin")));
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.damage.isEmpty());
    EXPECT_TRUE(shipped_stroke_table_damage().isEmpty());
}

TEST(PrintStrokes, OneLinePerDistinctCharacter)
{
    SheetsOptions options;
    options.words = QStringLiteral("火,必,火山");
    QString out_text, error_text;
    QTextStream out(&out_text), errors(&error_text);
    EXPECT_EQ(print_strokes(options, out, errors), sheets_done);
    EXPECT_EQ(out_text,
              QStringLiteral("火\t4\t火\t点 撇 撇 捺\n必\t5\t心\t点 卧钩 点 撇 点\n山\t3\t山\t竖 竖折 竖\n"));
}

// Pixels of the sheet that differ from the bare background by more than `threshold` grey
// levels: the ink of one cell, as a set of offsets from the cell's corner.
std::set<std::pair<int, int>> cell_ink(const QImage &page, size_t place, int cell, int threshold = 30)
{
    const QImage &background = copybook_background();
    const QPoint anchor = character_anchors()[place] + QPoint(cell * copybook_cell_width, 0);
    std::set<std::pair<int, int>> ink;
    for (int y = -10; y < 124; ++y)
        for (int x = -4; x < copybook_cell_width - 8; ++x) {
            const QPoint at = anchor + QPoint(x, y);
            if (std::abs(qGray(page.pixel(at)) - qGray(background.pixel(at))) > threshold)
                ink.insert({x, y});
        }
    return ink;
}

size_t common_count(const std::set<std::pair<int, int>> &a, const std::set<std::pair<int, int>> &b)
{
    size_t count = 0;
    for (const auto &point : a)
        count += b.count(point);
    return count;
}

CopybookInput stroke_input(const char16_t *words)
{
    CopybookInput input;
    for (const QString &word : QString::fromUtf16(words).split(u','))
        input.words.push_back(codec::qstring_to_gbk(word));
    input.options.tracing = true;
    input.options.show_pinyin = true;
    return input;
}

// Each step adds a stroke to the one before (the numbers in the corner aside), and the last
// step is the Kai glyph of cell 1.
TEST(StrokeSheet, StepsBuildUpTheGlyphOfTheFirstCell)
{
    const QImage page = compose_stroke_order_picture(stroke_input(u"永"), 0);
    const int count = table().strokes(U'永')->count();
    for (int step = 2; step <= count; ++step) {
        // The earlier step's solid ink (not its soft edges, which pale with the stroke's grey)
        // is ink, at least light grey, in the next step.
        std::set<std::pair<int, int>> before = cell_ink(page, 0, step - 1, 120),
                                      after = cell_ink(page, 0, step, 20);
        std::erase_if(before, [](const auto &p) { return p.second < 20 && p.first < 20; }); // the number
        EXPECT_GE(common_count(before, after), before.size() * 99 / 100) << "step " << step;
    }
    const auto glyph = cell_ink(page, 0, 0);
    auto last = cell_ink(page, 0, count);
    std::erase_if(last, [](const auto &p) { return p.second < 20 && p.first < 20; });
    const size_t common = common_count(glyph, last);
    EXPECT_GE(common * 100, std::max(glyph.size(), last.size()) * 80);
}

// The pixels well inside at least one of the first `count` strokes of `character`, drawn each
// on its own, as offsets from the corner of a step cell.
std::set<std::pair<int, int>> inside_strokes(char32_t character, int count)
{
    const QFont font = copybook_character_font();
    const QTransform to_cell = stroke_box_transform(em_box_of_text_cell({0, 0}, QFontMetricsF(font).ascent(), font.pixelSize()));
    QImage mask(copybook_cell_width, 140, QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, 10);  // the cell's ink starts a little above its corner
        painter.setTransform(to_cell, true);
        const auto strokes = table().strokes(character);
        for (int i = 0; i < count; ++i)
            painter.fillPath(strokes->outlines[size_t(i)], Qt::black);
    }
    // A pixel and its four neighbours: the step cells' outlines may stray half a pixel.
    const auto solid = [&](int x, int y) {
        for (const auto &[dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (qGray(mask.pixel(x + dx, y + dy)) != 0)
                return false;
        return true;
    };
    std::set<std::pair<int, int>> inside;
    for (int y = 1; y < mask.height() - 1; ++y)
        for (int x = 1; x < mask.width() - 12; ++x)
            if (solid(x, y))
                inside.insert({x, y - 10});
    return inside;
}

// Where strokes cross, the grey of the earlier ones and the black of the new one cover the
// crossing whole: no pale seam or hole where two outlines overlap.
TEST(StrokeSheet, StrokesShowWholeWhereTheyCross)
{
    for (const char16_t *text : {u"天", u"地", u"我", u"永", u"事"}) {
        const QString character = QString::fromUtf16(text);
        const char32_t code = character.toUcs4()[0];
        const int count = table().strokes(code)->count();
        const CopybookInput input = stroke_input(text);
        QImage vector(copybook_background().size(), QImage::Format_RGB32);
        vector.fill(Qt::white);
        {
            QPainter painter(&vector);
            paint_stroke_order_page(painter, input, 0);
        }
        for (const QImage &page : {compose_stroke_order_picture(input, 0), vector}) {
            const int step = std::min(count, 11);  // the first row's last step cell
            const auto ink = cell_ink(page, 0, step, 30);
            // Over the grid's dark lines black ink hardly differs from the line.
            const QPoint corner = character_anchors()[0] + QPoint(step * copybook_cell_width, 0);
            const auto on_paper = [&](const std::pair<int, int> &point) {
                return qGray(copybook_background().pixel(corner + QPoint(point.first, point.second))) > 128;
            };
            size_t bare = 0;
            for (const auto &point : inside_strokes(code, step))
                bare += ink.count(point) == 0 && on_paper(point);
            EXPECT_EQ(bare, 0u) << character.toStdString() << " step " << step;
        }
    }
}

// 鼠 has 13 strokes: steps 1 to 11 after the glyph, 12 and 13 in the next row, then tracing copies.
TEST(StrokeSheet, MoreThanElevenStrokesGoOnInTheNextRow)
{
    const QImage page = compose_stroke_order_picture(stroke_input(u"鼠,天"), 0);
    const auto step_11 = cell_ink(page, 0, 11);
    auto step_12 = cell_ink(page, 1, 0);
    EXPECT_FALSE(step_11.empty());
    EXPECT_GE(step_12.size(), step_11.size());
    EXPECT_FALSE(cell_ink(page, 1, 1).empty());
    EXPECT_EQ(cell_ink(page, 1, 2).size() > 0, true); // a tracing copy
    EXPECT_FALSE(cell_ink(page, 2, 0).empty());       // 天 starts the third row
    EXPECT_EQ(stroke_order_page_count(stroke_input(u"鼠,天")), 1);
}

struct PageCountCase {
    const char16_t *words;
    SheetKind kind;
    bool meanings;
    int pages;
};

// A sheet's pages, counted before any is made (hemo-sheets weighs a vector PDF by them): a 笔顺
// sheet has a row per character, two for 12 to 23 strokes, three for 24 to 35 (囔 has 25).
TEST(StrokeSheet, PageCountFollowsTheRowsOfTheCharacters)
{
    const char16_t *twenty_rows = u"赢,鼠,餐,燕,鹰,器,警,戴,藏,蜜"; // 13 to 19 strokes each
    for (const PageCountCase &c :
         {PageCountCase{twenty_rows, SheetKind::strokes, false, 1},
          PageCountCase{twenty_rows, SheetKind::strokes, true, 2},
          PageCountCase{u"赢,鼠,餐,燕,鹰,器,警,戴,藏,蜜,一", SheetKind::strokes, false, 2},
          PageCountCase{u"赢,鼠,餐,燕,鹰,器,警,戴,藏,蜜,蜜", SheetKind::strokes, false, 1},
          PageCountCase{u"赢鼠餐燕鹰器警戴,囔", SheetKind::strokes, false, 1},
          PageCountCase{u"赢鼠餐燕鹰器警戴藏,囔", SheetKind::strokes, false, 2},
          PageCountCase{twenty_rows, SheetKind::trace, false, 1},
          PageCountCase{twenty_rows, SheetKind::trace, true, 2}}) {
        SheetRequest request;
        request.words = stroke_input(c.words).words;
        request.options.kind = c.kind;
        request.lookup_meanings = c.meanings;
        EXPECT_EQ(sheet_page_count(request), c.pages) << QString::fromUtf16(c.words).toStdString();
        EXPECT_EQ(int(sheet_vector_pages(request).size()), c.pages)
            << QString::fromUtf16(c.words).toStdString();
    }
}

// The vector painting (as a PDF gets it) puts the same strokes in the same places.
TEST(StrokeSheet, VectorAndRasterAgree)
{
    const CopybookInput input = stroke_input(u"永");
    const QImage raster = compose_stroke_order_picture(input, 0);
    QImage vector(copybook_background().size(), QImage::Format_RGB32);
    vector.fill(Qt::white);
    {
        QPainter painter(&vector);
        paint_stroke_order_page(painter, input, 0);
    }
    for (int cell = 1; cell <= 5; ++cell) {
        const auto bounds = [](const std::set<std::pair<int, int>> &ink) {
            QRect box;
            for (const auto &[x, y] : ink)
                box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect a = bounds(cell_ink(raster, 0, cell)), b = bounds(cell_ink(vector, 0, cell));
        EXPECT_LE(std::abs(a.left() - b.left()), 2);
        EXPECT_LE(std::abs(a.right() - b.right()), 2);
        EXPECT_LE(std::abs(a.top() - b.top()), 2);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
    }
}

TEST(StrokeSheet, CharactersWithoutDataAreListed)
{
    const std::vector<std::string> words{codec::qstring_to_gbk(QStringLiteral("天")),
                                         codec::qstring_to_gbk(QStringLiteral("A"))};
    const std::vector<QString> missing = characters_without_stroke_data(words);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], QStringLiteral("A"));
}

} // namespace
} // namespace hemo
