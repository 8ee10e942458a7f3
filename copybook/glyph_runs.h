#pragma once
// Text in one font set down as glyph runs: a page's texts gathered by colour, each colour one
// run, with no text layout per text. A vector page gets one text object per colour rather than
// one per text, and neither a page nor a picture shapes the same few glyphs over and over.

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <map>
#include <optional>

class QPainter;

namespace hemo {

class GlyphRuns {
public:
    // The glyphs come from the face `font` chooses for `script`, as text in that script gets them.
    GlyphRuns(QPainter &painter, const QFont &font,
              QFontDatabase::WritingSystem script = QFontDatabase::SimplifiedChinese);

    // `text` with its baseline starting at `baseline`. Text the face lacks a glyph of goes down
    // at once as ordinary text, where the font's fallback still draws it.
    void draw(QPointF baseline, const QString &text, QColor colour);

    // How far `text` advances in the font.
    qreal advance(const QString &text) const;

    // The font's ascent: a text cell's top-left corner lies this far above the baseline.
    qreal ascent() const { return ascent_; }

    // Sets down what was gathered; drawing may go on afterwards.
    void flush();

private:
    struct Run {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // The glyphs of `text`, when the face has each of them.
    std::optional<QList<quint32>> glyphs_of(const QString &text) const;

    QPainter &painter_;
    QFont font_;
    QRawFont raw_;
    qreal ascent_;
    std::map<QRgb, Run> runs_;
};

}  // namespace hemo
