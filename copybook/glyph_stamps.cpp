/*
 * Caches one black image per text in two maps, filled coverage and stroked outline, and derives
 * coloured copies in a third map keyed by (which map, text, rgb). `draw` and `draw_hollow` both go
 * through `stamp`, which renders the black image on first use and tints it for other colours on
 * first request. Nothing is evicted; `stamp_count` reports how many are kept. A text with no ink
 * yields a null image, which draws nothing.
 */
#include "copybook/glyph_stamps.h"

#include "copybook/glyph_outline.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace hemo {

GlyphStamps::GlyphStamps(const QFont &font) : font_(font), ascent_(QFontMetricsF(font).ascent()) {}

void GlyphStamps::draw(QPainter &painter, QPoint cell, const QString &text, QColor colour)
{
    const Stamp &found = stamp(coverage_, text, colour);
    if (!found.image.isNull())
        painter.drawImage(cell + found.offset, found.image);
}

void GlyphStamps::draw_hollow(QPainter &painter, QPoint cell, const QString &text, QColor colour)
{
    const Stamp &found = stamp(outlines_, text, colour);
    if (!found.image.isNull())
        painter.drawImage(cell + found.offset, found.image);
}

const GlyphStamps::Stamp &GlyphStamps::stamp(Coverages &coverages, const QString &text, QColor colour)
{
    auto black = coverages.find(text);
    if (black == coverages.end()) {
        // The map's address decides which renderer makes the black stamp.
        Stamp made = &coverages == &outlines_ ? render_outline(text) : render_coverage(text);
        black = coverages.emplace(text, std::move(made)).first;
    }
    // Black needs no tint; the comparison and the key below use rgb, so `colour`'s alpha plays no
    // part in choosing a stamp.
    if (colour.rgb() == qRgb(0, 0, 0))
        return black->second;
    // Including the map keeps the filled and hollow stamps of one text and colour apart.
    const auto key = std::make_tuple(static_cast<const Coverages *>(&coverages), text, colour.rgb());
    auto found = coloured_.find(key);
    if (found == coloured_.end())
        found = coloured_.emplace(key, tinted(black->second, colour)).first;
    return found->second;
}

GlyphStamps::Stamp GlyphStamps::render_coverage(const QString &text) const
{
    // The outline's bounds, widened for antialiased edge pixels; integer, so the glyph keeps the
    // fraction of a pixel it has on the page.
    QPainterPath outline;
    outline.addText(0, ascent_, font_, text);
    if (outline.isEmpty())
        return {};
    // Three pixels of margin for antialiased edge pixels outside the outline's bounds.
    const QRect box = outline.boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
    Stamp result{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // Shifting by the box's corner puts the baseline at ascent below the cell once the image is
    // drawn at cell + offset; e.g. with box (-3, 10) the text goes to (3, ascent - 10) in the
    // image.
    painter.drawText(QPointF(-box.left(), ascent_ - box.top()), text);
    return result;
}

GlyphStamps::Stamp GlyphStamps::render_outline(const QString &text) const
{
    const QPainterPath outline = glyph_outline(font_, text, QPointF(0, ascent_));
    if (outline.isEmpty())
        return {};
    // Four pixels of margin, wider than for fills, since the 2-px pen reaches a pixel beyond the
    // outline and its edges are antialiased.
    const QRect box = outline.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4);
    Stamp result{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-box.left(), -box.top());
    painter.strokePath(outline, hollow_outline_pen(Qt::black));
    return result;
}

GlyphStamps::Stamp GlyphStamps::tinted(const Stamp &coverage, QColor colour)
{
    // Source-in scales the colour by each pixel's coverage, the same product the rasterizer
    // writes when it draws the text in that colour onto a transparent image.
    Stamp result = coverage;
    if (result.image.isNull())
        return result;
    QPainter painter(&result.image);
    // Source-in keeps each pixel's alpha and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.image.rect(), colour);
    return result;
}

}  // namespace hemo
