#include "copybook/copybook_page.h"

#include "copybook/copybook_anchors.h"
#include "copybook/glyph_stamps.h"
#include "copybook/page_backgrounds.h"
#include "copybook/pinyin_words.h"
#include "net/text_utils.h"
#include "support/text/codec.h"
#include "copybook/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace hemo {
namespace {

const QColor tracing_grey(178, 178, 166);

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

// Without tracing a word fills as many cells as it has characters (past the row's end if it is
// long); with tracing the row's 12 cells always fill, the word first in black, then repeated in
// grey. A word with no characters leaves its row empty.
void draw_characters(QPainter &painter, GlyphStamps &stamps, QPoint anchor, const std::vector<QString> &items,
                     bool tracing)
{
    const int count = static_cast<int>(items.size());
    const int cells = tracing && count > 0 ? copybook_cells_per_row : count;
    for (int cell = 0; cell < cells; ++cell) {
        const QPoint corner(anchor.x() + cell * copybook_cell_width, anchor.y());
        stamps.draw(painter, corner, items[size_t(cell % count)], cell < count ? QColor(Qt::black) : tracing_grey);
    }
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

// The pinyin is one line from its anchor, not placed syllable by syllable over the cells. Its
// letters rest on the band's third line, as on pinyin paper: then the tone marks and the dots of
// ü stand inside the band's top space, clear of its second line, which a line placed by the
// font's ascent would put them on.
void draw_pinyin(QPainter &painter, QPoint anchor, size_t row, const std::string &word)
{
    const QString line = codec::gbk_to_qstring(pinyin_line_of_word(word));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(anchor.x(), pinyin_baseline(row)), line);
}

// Draws the words on the page; false when the stop flag cut it short.
bool draw_words(QImage &picture, const CopybookInput &input, const std::atomic<bool> *stop)
{
    QPainter painter(&picture);
    GlyphStamps stamps(copybook_character_font());
    painter.setFont(copybook_pinyin_font());
    const size_t count = std::min(input.words.size(), copybook_word_limit);
    for (size_t i = 0; i < count; ++i) {
        if (stop && stop->load())
            return false;
        const std::string &word = input.words[i];
        draw_characters(painter, stamps, character_anchors()[i], characters_of(word), input.tracing);
        if (input.show_pinyin)
            draw_pinyin(painter, pinyin_anchors()[i], i, word);
    }
    return true;
}

}  // namespace

QFont copybook_character_font()
{
    return regular_font(QStringLiteral("楷体"), 80);
}

QFont copybook_pinyin_font()
{
    return regular_font(pinyin_font_family(), 60);
}

int pinyin_baseline(size_t row)
{
    // One pixel into the line: the letters' bottoms overlap its top edge rather than float on it.
    return pinyin_band_lines(row)[2] + 1;
}

ComposedPage compose_copybook_page(const CopybookInput &input, const std::atomic<bool> *stop)
{
    register_font_substitutions();
    ComposedPage page;
    page.words_dropped = input.words.size() > copybook_word_limit;
    // A copy of the shared background; the first stroke painted on it gives it its own pixels.
    page.picture = copybook_background();
    page.complete = draw_words(page.picture, input, stop);
    return page;
}

}  // namespace hemo
