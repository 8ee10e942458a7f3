/*
 * Gathers texts into one glyph run per colour and sets each run down on flush. `draw` asks
 * `glyphs_of` whether the face has one glyph per code point: if not, the text is painted at once
 * with the painter's font and pen set, otherwise its glyph indexes and absolute positions join the
 * run for its colour. Gathered glyphs appear only when `flush` is called, so text drawn as
 * ordinary text lands beneath runs gathered before it.
 */
#include "copybook/glyph_runs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace hemo {

GlyphRuns::GlyphRuns(QPainter &painter, const QFont &font, QFontDatabase::WritingSystem script)
    : painter_(painter), font_(font), raw_(QRawFont::fromFont(font, script)),
      ascent_(QFontMetricsF(font).ascent())
{
}

std::optional<QList<quint32>> GlyphRuns::glyphs_of(const QString &text) const
{
    if (!raw_.isValid())
        return std::nullopt;
    QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    // One glyph a code point: what the face lacks, or what would need shaping, goes as text.
    if (glyphs.isEmpty() || glyphs.size() != text.toUcs4().size() ||
        std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
        return std::nullopt;
    return glyphs;
}

void GlyphRuns::draw(QPointF baseline, const QString &text, QColor colour)
{
    const std::optional<QList<quint32>> glyphs = glyphs_of(text);
    if (!glyphs) {
        painter_.setFont(font_);
        painter_.setPen(colour);
        painter_.drawText(baseline, text);
        return;
    }
    // Keyed by the colour's rgba, so every text of one colour shares a run whatever order it comes
    // in.
    Run &run = runs_[colour.rgba()];
    // A single glyph needs no advance; with several, each glyph takes the running baseline, e.g.
    // from (100, 200) with an advance of (50, 0) the second glyph sits at (150, 200).
    const QList<QPointF> advances = glyphs->size() > 1 ? raw_.advancesForGlyphIndexes(*glyphs) : QList<QPointF>{};
    for (qsizetype i = 0; i < glyphs->size(); ++i) {
        run.glyphs << (*glyphs)[i];
        run.positions << baseline;
        if (i < advances.size())
            baseline += advances[i];
    }
}

qreal GlyphRuns::advance(const QString &text) const
{
    const std::optional<QList<quint32>> glyphs = glyphs_of(text);
    if (!glyphs)
        return QFontMetricsF(font_).horizontalAdvance(text);
    qreal width = 0;
    for (const QPointF &step : raw_.advancesForGlyphIndexes(*glyphs))
        width += step.x();
    return width;
}

void GlyphRuns::flush()
{
    for (const auto &[rgba, run] : runs_) {
        QGlyphRun glyph_run;
        glyph_run.setRawFont(raw_);
        glyph_run.setGlyphIndexes(run.glyphs);
        glyph_run.setPositions(run.positions);
        // The pen is what colours a glyph run.
        painter_.setPen(QColor::fromRgba(rgba));
        // Positions are already absolute, so the run is placed at the origin.
        painter_.drawGlyphRun(QPointF(0, 0), glyph_run);
    }
    runs_.clear();
}

}  // namespace hemo
