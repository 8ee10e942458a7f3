#include "copybook/copybook_page.h"

#include "copybook/copybook_anchors.h"
#include "copybook/fonts.h"
#include "copybook/glyph_outline.h"
#include "copybook/glyph_runs.h"
#include "copybook/glyph_stamps.h"
#include "copybook/page_backgrounds.h"
#include "copybook/pinyin_cells.h"
#include "copybook/pinyin_lettering.h"
#include "copybook/sheet_rows.h"
#include "net/text_utils.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace hemo {
namespace {

// The page's sizes are points at the screen's 96 dpi, not at the image's 300 dpi.
int pixels_from_points(int points)
{
    return qRound(points * 96.0 / 72.0);
}

QFont regular_font(const QString &family, int points)
{
    QFont font(family);
    font.setPixelSize(pixels_from_points(points));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

std::vector<QString> characters_of(const std::string &word)
{
    std::vector<std::string> pieces;
    split_characters(word, pieces);
    std::vector<QString> items;
    items.reserve(pieces.size());
    for (const std::string &piece : pieces)
        items.push_back(codec::gbk_to_qstring(piece));
    return items;
}

// The pinyin is one line from its anchor, not placed syllable by syllable over the cells,
// condensed when it is longer than the row is wide.
void draw_pinyin(QPainter &painter, PinyinFace &face, PinyinText &page_text, QPoint anchor, size_t row,
                 const std::string &word)
{
    const QString line = codec::gbk_to_qstring(pinyin_line_of_word(word)).trimmed();
    const PinyinFit fit(face, pinyin_band(row), device_rows_of(painter));
    paint_pinyin_run(painter, face, fit, line, {qreal(anchor.x()), qreal(pinyin_row_right(row) - anchor.x())},
                     &page_text);
}

// Each syllable over its character's cell, and over each grey copy of it too: `cells` is how many
// cells the row fills, the word's own first.
void draw_pinyin_per_character(QPainter &painter, PinyinFace &face, PinyinText &page_text, size_t row,
                               const std::string &word, int cells)
{
    std::vector<QString> syllables;
    for (const std::string &syllable : pinyin_syllables_per_character(word))
        syllables.push_back(codec::gbk_to_qstring(syllable));
    const int count = static_cast<int>(syllables.size());
    if (count == 0)
        return;
    const std::array<int, 13> lines = copybook_cell_lines(row);
    std::vector<QString> over_cells;
    std::vector<PinyinCell> placed;
    for (int cell = 0; cell < cells; ++cell) {
        // A word longer than the row runs on past the frame in cells of the usual width.
        const int past = std::max(0, cell - copybook_cells_per_row + 1);
        const int line = std::min(cell, copybook_cells_per_row - 1);
        const qreal left = lines[size_t(line)] + cell_line_width + past * copybook_cell_width;
        const qreal right = lines[size_t(line) + 1] + past * copybook_cell_width;
        over_cells.push_back(syllables[size_t(cell % count)]);
        placed.push_back({left, right, cell < count ? QColor(Qt::black) : tracing_grey});
    }
    paint_pinyin_over_cells(painter, face, PinyinFit(face, pinyin_band(row), device_rows_of(painter)),
                            over_cells, placed, &page_text);
}

}  // namespace

QFont copybook_character_font()
{
    QFont font = regular_font(QStringLiteral("楷体"), 80);
    use_kai_families(font);
    return font;
}

QFont copybook_pinyin_font()
{
    return regular_font(pinyin_font_family(), 60);
}

BandLines pinyin_band(size_t row)
{
    BandLines band;
    const std::array<int, 4> tops = pinyin_band_lines(row);
    for (size_t i = 0; i < tops.size(); ++i) {
        band.tops[i] = tops[i];
        band.widths[i] = band_line_width;
    }
    return band;
}

int pinyin_row_right(size_t row)
{
    // The frame's inner edge, less a little air.
    return (row % copybook_rows < 10 ? 1728 : 3445) - 8;
}

bool paint_copybook_words(QPainter &painter, const CopybookInput &input, GlyphStamps *stamps,
                          const std::atomic<bool> *stop)
{
    // Vector pages: the characters as a glyph run per colour.
    std::optional<GlyphRuns> runs;
    std::optional<GlyphOutlines> outlines;  // vector pages' hollow characters, made when first needed
    PinyinFace pinyin_face(pinyin_font_family());
    PinyinText pinyin_text;  // a PDF's pinyin, set down with the characters at the page's end
    RowInk ink{painter, {}, {}, [&](size_t row, const std::string &word, int cells) {
                   if (input.options.pinyin_per_character)
                       draw_pinyin_per_character(painter, pinyin_face, pinyin_text, row, word, cells);
                   else
                       draw_pinyin(painter, pinyin_face, pinyin_text, pinyin_anchors()[row], row, word);
               }};
    if (stamps) {
        ink.character = [&painter, stamps](QPoint cell, const QString &text, QColor colour) {
            stamps->draw(painter, cell, text, colour);
        };
        ink.hollow = [&painter, stamps](QPoint cell, const QString &text, QColor colour) {
            stamps->draw_hollow(painter, cell, text, colour);
        };
    } else {
        runs.emplace(painter, copybook_character_font());
        ink.character = [&runs](QPoint cell, const QString &text, QColor colour) {
            runs->draw(QPointF(cell.x(), cell.y() + runs->ascent()), text, colour);
        };
        ink.hollow = [&painter, &outlines](QPoint cell, const QString &text, QColor colour) {
            if (!outlines)
                outlines.emplace(copybook_character_font());
            outlines->stroke(painter, cell, text, colour);
        };
    }
    const size_t count = std::min(input.words.size(), copybook_word_limit);
    for (size_t i = 0; i < count; ++i) {
        if (stop && stop->load())
            return false;
        const std::string &word = input.words[i];
        paint_sheet_row(ink, input, SheetRow{i, character_anchors()[i], word, characters_of(word)});
    }
    if (runs)
        runs->flush();
    pinyin_text.set_down(painter, pinyin_face);
    return true;
}

void paint_copybook_vector_page(QPainter &painter, const CopybookInput &input)
{
    register_font_substitutions();
    paint_copybook_background(painter, BackgroundStyle::strokes);
    paint_copybook_words(painter, input, nullptr);
}

bool compose_copybook_picture(QImage &buffer, const CopybookInput &input, GlyphStamps &stamps,
                              const std::atomic<bool> *stop)
{
    register_font_substitutions();
    const QImage &background = copybook_background();
    if (buffer.size() != background.size() || buffer.format() != background.format())
        buffer = QImage(background.size(), background.format());
    // bits() detaches a buffer still shared with an earlier page's reader; otherwise it is ours.
    std::memcpy(buffer.bits(), background.constBits(), size_t(background.sizeInBytes()));
    QPainter painter(&buffer);
    return paint_copybook_words(painter, input, &stamps, stop);
}

ComposedPage compose_copybook_page(const CopybookInput &input, const std::atomic<bool> *stop)
{
    register_font_substitutions();
    ComposedPage page;
    page.words_dropped = input.words.size() > copybook_word_limit;
    // A copy of the shared background; the first stroke painted on it gives it its own pixels.
    page.picture = copybook_background();
    {
        QPainter painter(&page.picture);
        GlyphStamps stamps(copybook_character_font());
        page.complete = paint_copybook_words(painter, input, &stamps, stop);
    }
    return page;
}

}  // namespace hemo
