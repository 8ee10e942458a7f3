#include "copybook/glyph_outline.h"

#include <QFontDatabase>
#include <QRawFont>

namespace hemo {

QPainterPath glyph_outline(const QFont &font, const QString &text, QPointF baseline)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>{};
    QPainterPath path;
    if (glyphs.size() == 1 && glyphs[0] != 0)
        path = raw.pathForGlyph(glyphs[0]).translated(baseline);
    else
        path.addText(baseline, font, text);
    // Strokes of a glyph often overlap as separate contours; the union keeps their crossings
    // from showing as lines inside the hollow character.
    return path.simplified();
}

QPen hollow_outline_pen(QColor colour)
{
    QPen pen(colour, 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace hemo
