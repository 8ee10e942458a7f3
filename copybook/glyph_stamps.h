#pragma once
// Draws short texts in one large font by rendering each distinct text once and stamping the
// result. The raster engine caches no glyphs above 64 px: every drawText at copybook size loads
// the outline and fills it again, while a stamp is one alpha blend of a small image.
//
// A stamp gives the same pixels as drawText at the same place: it is rendered at the same offset
// from the pixel grid, and blending a premultiplied stamp is the very operation the rasterizer
// applies to each covered pixel.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <map>
#include <tuple>
#include <utility>

namespace hemo {

class GlyphStamps {
public:
    explicit GlyphStamps(const QFont &font);

    // Draws `text` with its text cell's top-left corner at `cell`, as
    // painter.drawText(QPointF(cell.x(), cell.y() + ascent), text) would.
    void draw(QPainter &painter, QPoint cell, const QString &text, QColor colour);

    // The same text hollow: its glyph outline stroked with hollow_outline_pen.
    void draw_hollow(QPainter &painter, QPoint cell, const QString &text, QColor colour);

    // How many stamps are kept (each of a copybook character is some 50 KB).
    size_t stamp_count() const { return coverage_.size() + outlines_.size() + coloured_.size(); }

private:
    struct Stamp {
        QImage image;    // premultiplied; null when the text leaves no ink
        QPoint offset;   // from the text cell's corner to the image's corner
    };

    using Coverages = std::map<QString, Stamp>;
    const Stamp &stamp(Coverages &coverages, const QString &text, QColor colour);
    Stamp render_coverage(const QString &text) const;
    Stamp render_outline(const QString &text) const;
    static Stamp tinted(const Stamp &coverage, QColor colour);

    QFont font_;
    qreal ascent_;
    Coverages coverage_;  // the text in opaque black
    Coverages outlines_;  // its outline, likewise
    std::map<std::tuple<const Coverages *, QString, QRgb>, Stamp> coloured_;  // other colours, made from those
};

}  // namespace hemo
