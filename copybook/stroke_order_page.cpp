#include "copybook/stroke_order_page.h"

#include "copybook/copybook_anchors.h"
#include "copybook/fonts.h"
#include "copybook/glyph_runs.h"
#include "copybook/page_backgrounds.h"
#include "copybook/pinyin_lettering.h"
#include "copybook/stroke_steps.h"
#include "net/text_utils.h"
#include "pinyin/words.h"
#include "strokes/character_facts.h"
#include "strokes/stroke_drawing.h"
#include "support/text/codec.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <set>

namespace hemo {
namespace {

const QColor earlier_strokes_grey(200, 200, 200);
// The step cells' outlines may stray this far (page pixels) from the data's curves: less than
// a twentieth of a millimetre on paper, and the strokes' edges are soft brush shapes anyway.
constexpr qreal step_outline_tolerance = 0.5;
constexpr int step_cells_first_row = copybook_cells_per_row - 1;

char32_t code_of(const QString &character)
{
    return character.isEmpty() ? 0 : character.toUcs4().value(0);
}

// The rows a character of `strokes` strokes takes, as sheet_rows lays them out: steps in the
// first row's cells after the whole character, then in whole rows.
int rows_of(int strokes)
{
    const int later_steps = std::max(0, strokes - step_cells_first_row);
    return 1 + (later_steps + copybook_cells_per_row - 1) / copybook_cells_per_row;
}

QFont sized(QFont font, qreal pixels)
{
    font.setPixelSize(qRound(pixels));
    return font;
}

QPoint cell_corner(size_t row, int cell)
{
    const QPoint anchor = character_anchors()[row];
    return {anchor.x() + cell * copybook_cell_width, anchor.y()};
}

} // namespace

// One row of the sheet: a character's head row (the whole character in cell 1, then steps) or a
// continuation of its steps.
struct StrokeOrderSheet::Row {
    QString character;
    std::shared_ptr<const CharacterStrokes> strokes; // null: the data lacks the character
    std::shared_ptr<const StepStrokes> steps;        // its strokes placed in a step cell
    int first_step = 1;                              // the step in the row's first step cell
    bool head = true;
    bool last = true; // the character's last row
};

namespace {

// Draws everything of one page's rows: the strokes of the step cells and every text but the
// pinyin wait for the page's end, to go down together.
class RowPainter {
public:
    RowPainter(QPainter &painter, const CopybookInput &input)
        : painter_(painter), input_(input), glyph_font_(copybook_character_font()), glyphs_(painter, glyph_font_),
          labels_(painter, sized(glyph_font_, 40)), names_(painter, sized(glyph_font_, 26)),
          numbers_(painter, sized(QFont(pinyin_font_family()), 24), QFontDatabase::Latin), pinyin_face_(pinyin_font_family())
    {
    }

    void paint(size_t place, const StrokeOrderSheet::Row &row)
    {
        int cell = 0;
        if (row.head) {
            glyph(place, cell++, row.character, Qt::black);
            head_band(place, row);
        }
        const int steps = row.strokes ? row.strokes->count() : 0;
        for (int step = row.first_step; step <= steps && cell < copybook_cells_per_row; ++step)
            step_cell(place, cell++, row, step);
        while (row.last && input_.options.tracing && cell < copybook_cells_per_row)
            glyph(place, cell++, row.character, tracing_grey);
    }

    // Sets down what waits for the page's end.
    void finish()
    {
        steps_.paint(painter_, earlier_strokes_grey, Qt::black);
        for (GlyphRuns *runs : {&glyphs_, &labels_, &names_, &numbers_})
            runs->flush();
        pinyin_text_.set_down(painter_, pinyin_face_);
    }

private:
    void glyph(size_t place, int cell, const QString &character, QColor colour)
    {
        const QPoint corner = cell_corner(place, cell);
        glyphs_.draw(QPointF(corner.x(), corner.y() + glyphs_.ascent()), character, colour);
    }

    void step_cell(size_t place, int cell, const StrokeOrderSheet::Row &row, int step)
    {
        const QPoint corner = cell_corner(place, cell);
        steps_.add(*row.steps, step, corner);
        // The step's number in the cell's top-left corner, clear of most characters' ink.
        numbers_.draw(QPointF(corner.x() - 8, corner.y() + 14), QString::number(step), Qt::black);
        const QString name = row.strokes->names.value(step - 1);
        if (name.isEmpty())
            return;
        const std::array<int, 4> lines = pinyin_band_lines(place);
        const qreal width = names_.advance(name);
        names_.draw(QPointF(corner.x() + (glyph_font_.pixelSize() - width) / 2, lines[3] - 3), name, Qt::black);
    }

    // Pinyin over cell 1, fitted to its width; "部首 X · N 画" over the cells after it.
    void head_band(size_t place, const StrokeOrderSheet::Row &row)
    {
        const std::array<int, 4> lines = pinyin_band_lines(place);
        const QPoint corner = cell_corner(place, 0);
        if (input_.options.show_pinyin) {
            const QString pinyin =
                codec::gbk_to_qstring(pinyin_line_of_word(codec::qstring_to_gbk(row.character))).trimmed();
            // In the band's four lines like every pinyin of the page, condensed to cell 1's width.
            const PinyinFit fit(pinyin_face_, pinyin_band(place), device_rows_of(painter_));
            paint_pinyin_run(painter_, pinyin_face_, fit, pinyin,
                             {qreal(pinyin_anchors()[place].x()), qreal(copybook_cell_width - 8)}, &pinyin_text_);
        }
        labels_.draw(QPointF(corner.x() + copybook_cell_width + 10, lines[2]), label(row), Qt::black);
    }

    static QString label(const StrokeOrderSheet::Row &row)
    {
        if (!row.strokes)
            return QStringLiteral("无笔顺数据");
        const std::optional<CharacterFacts> facts = character_facts(code_of(row.character));
        const int count = facts ? facts->total_strokes : row.strokes->count();
        if (!facts || facts->radical.isEmpty())
            return QStringLiteral("%1 画").arg(count);
        return QStringLiteral("部首 %1 · %2 画").arg(facts->radical).arg(count);
    }

    QPainter &painter_;
    const CopybookInput &input_;
    QFont glyph_font_;
    GlyphRuns glyphs_;   // the whole characters and their tracing copies
    GlyphRuns labels_;   // "部首 X · N 画"
    GlyphRuns names_;    // the stroke names
    GlyphRuns numbers_;  // the step numbers
    StepInk steps_;
    PinyinFace pinyin_face_;  // measured once a page, its glyphs split once
    PinyinText pinyin_text_;  // a PDF's pinyin, set down when the page's rows are done
};

} // namespace

std::vector<QString> stroke_sheet_characters(const std::vector<std::string> &words)
{
    std::vector<QString> characters;
    std::set<QString> seen;
    for (const std::string &word : words) {
        std::vector<std::string> pieces;
        split_characters(word, pieces);
        for (const std::string &piece : pieces) {
            const QString character = codec::gbk_to_qstring(piece).trimmed();
            if (character.isEmpty() || !seen.insert(character).second)
                continue;
            characters.push_back(character);
        }
    }
    return characters;
}

std::vector<QString> characters_without_stroke_data(const std::vector<std::string> &words)
{
    const StrokeTable *table = shipped_stroke_table();
    std::vector<QString> missing;
    for (const QString &character : stroke_sheet_characters(words))
        if (!table || !table->contains(code_of(character)))
            missing.push_back(character);
    return missing;
}

QString without_stroke_data_message(const std::vector<QString> &characters)
{
    return QStringLiteral("以下字没有笔顺数据，只印出字形：%1")
        .arg(QStringList(characters.begin(), characters.end()).join(u'、'));
}

int stroke_order_page_count(const CopybookInput &input)
{
    // Counted from the stroke counts alone: asked for every sheet before any is made.
    const StrokeTable *table = shipped_stroke_table();
    size_t rows = 0;
    for (const QString &character : stroke_sheet_characters(input.words))
        rows += size_t(rows_of(table ? table->stroke_count(code_of(character)) : 0));
    return std::max(1, int((rows + copybook_rows - 1) / copybook_rows));
}

std::shared_ptr<const StepStrokes> StrokeOrderSheet::steps_of(const CharacterStrokes &strokes)
{
    const QFont font = copybook_character_font();
    const QRectF em = em_box_of_text_cell({0, 0}, QFontMetricsF(font).ascent(), font.pixelSize());
    return std::make_shared<const StepStrokes>(step_strokes(strokes, stroke_box_transform(em), step_outline_tolerance));
}

std::vector<StrokeOrderSheet::Row> StrokeOrderSheet::make_rows(const std::vector<std::string> &words)
{
    const StrokeTable *table = shipped_stroke_table();
    std::vector<Row> rows;
    for (const QString &character : stroke_sheet_characters(words)) {
        std::optional<CharacterStrokes> found = table ? table->strokes(code_of(character)) : std::nullopt;
        Row row;
        row.character = character;
        if (found) {
            row.strokes = std::make_shared<const CharacterStrokes>(std::move(*found));
            row.steps = steps_of(*row.strokes);
        }
        const int count = row.strokes ? row.strokes->count() : 0;
        int shown = std::min(count, step_cells_first_row);
        row.last = shown == count;
        rows.push_back(row);
        while (shown < count) {
            Row next = row;
            next.head = false;
            next.first_step = shown + 1;
            shown = std::min(count, shown + copybook_cells_per_row);
            next.last = shown == count;
            rows.push_back(next);
        }
    }
    return rows;
}

StrokeOrderSheet::StrokeOrderSheet(CopybookInput input) : input_(std::move(input)) {}

StrokeOrderSheet::~StrokeOrderSheet() = default;

int StrokeOrderSheet::page_count() const
{
    return stroke_order_page_count(input_);
}

const std::vector<StrokeOrderSheet::Row> &StrokeOrderSheet::rows() const
{
    std::call_once(made_, [this] {
        register_font_substitutions();
        rows_ = make_rows(input_.words);
    });
    return rows_;
}

void StrokeOrderSheet::paint_rows(QPainter &painter, int page) const
{
    const std::vector<Row> &all = rows();
    RowPainter row_painter(painter, input_);
    const size_t first = size_t(page) * copybook_rows;
    for (size_t place = 0; place < size_t(copybook_rows) && first + place < all.size(); ++place)
        row_painter.paint(place, all[first + place]);
    row_painter.finish();
}

void StrokeOrderSheet::paint_page(QPainter &painter, int page) const
{
    register_font_substitutions();
    paint_copybook_background(painter, BackgroundStyle::strokes);
    paint_rows(painter, page);
}

QImage StrokeOrderSheet::picture(int page) const
{
    register_font_substitutions();
    // A copy of the shared background; the first stroke painted on it gives it its own pixels.
    QImage picture = copybook_background();
    QPainter painter(&picture);
    paint_rows(painter, page);
    return picture;
}

void paint_stroke_order_page(QPainter &painter, const CopybookInput &input, int page)
{
    StrokeOrderSheet(input).paint_page(painter, page);
}

QImage compose_stroke_order_picture(const CopybookInput &input, int page)
{
    return StrokeOrderSheet(input).picture(page);
}

} // namespace hemo
