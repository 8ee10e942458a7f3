#include "copybook/glyph_stamps.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace hemo {

GlyphStamps::GlyphStamps(const QFont &font) : font_(font), ascent_(QFontMetricsF(font).ascent()) {}

void GlyphStamps::draw(QPainter &painter, QPoint cell, const QString &text, QColor colour)
{
    const Stamp &found = stamp(text, colour);
    if (!found.image.isNull())
        painter.drawImage(cell + found.offset, found.image);
}

const GlyphStamps::Stamp &GlyphStamps::stamp(const QString &text, QColor colour)
{
    auto black = coverage_.find(text);
    if (black == coverage_.end())
        black = coverage_.emplace(text, render_coverage(text)).first;
    if (colour.rgb() == qRgb(0, 0, 0))
        return black->second;
    const auto key = std::make_pair(text, colour.rgb());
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
    const QRect box = outline.boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
    Stamp result{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(-box.left(), ascent_ - box.top()), text);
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
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.image.rect(), colour);
    return result;
}

}  // namespace hemo
