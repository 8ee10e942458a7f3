#include "copybook/pinyin_lettering.h"

#include "copybook/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace hemo {
namespace {

constexpr qreal units_per_em = 1000;

// Letters with nothing above the x-height: their tops and bottoms are the body's.
constexpr char16_t x_height_letters[] = u"acemnorsuvwxz";

// A line's row counts as inked when the line covers this much of it; a sliver less than that
// is not seen.
constexpr qreal inked_coverage = 0.05;

// A contour is a mark when it ends this far (em units) above the x-height.
constexpr qreal mark_clearance = 15;

// The glyph's outline split into its closed contours, curves kept.
std::vector<QPainterPath> contours_of(const QPainterPath &path)
{
    std::vector<QPainterPath> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            contours.emplace_back();
            contours.back().moveTo(e);
        } else if (contours.empty()) {
            continue;
        } else if (e.isLineTo()) {
            contours.back().lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            contours.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return contours;
}

QPainterPath winding_path()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

// The path with each point on a whole unit, points that fall together made one, and each
// contour's closing point left to the fill, which closes it anyway. In a PDF a whole number is a
// few bytes where a fraction takes ten, and deflate packs them far better; a unit of the 1000 px
// em is 0.06 px at the page's 300 dpi.
QPainterPath on_whole_units(const QPainterPath &path)
{
    QPainterPath whole = winding_path();
    const auto round = [](QPointF p) { return QPointF(std::round(p.x()), std::round(p.y())); };
    QPointF start, last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = round(e);
        if (e.isMoveTo()) {
            whole.moveTo(start = last = p);
        } else if (e.isLineTo()) {
            const bool closing = (i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo()) && p == start;
            if (p != last && !closing)
                whole.lineTo(last = p);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            whole.cubicTo(p, round(path.elementAt(i + 1)), last = round(path.elementAt(i + 2)));
            i += 2;
        }
    }
    return whole;
}

// Device rows a line covers noticeably: first and last.
struct InkedRows {
    qreal first, last;
};

InkedRows inked_rows(qreal top, qreal width, DeviceRows device)
{
    const qreal a = top * device.scale + device.offset, b = (top + width) * device.scale + device.offset;
    qreal first = std::floor(a), last = std::ceil(b) - 1;
    if (first + 1 - a < inked_coverage && first < last)
        ++first;
    if (b - last < inked_coverage && last > first)
        --last;
    return {first, last};
}

}  // namespace

struct PinyinFace::Measured {
    qreal body_top, body_overshoot, lower_mark_bottom, dots_top, upper_mark_bottom, upper_mark_top, clip_line;
    std::unordered_map<char16_t, GlyphParts> parts;
    std::vector<BodyGlyph> bodies;
};

std::shared_ptr<const PinyinFace::Measured> PinyinFace::measured(const QString &family,
                                                                 const std::function<Measured()> &make)
{
    // Facts of the installed font file, the same for every thread and page: measured by the first
    // page that asks, shared read-only after that.
    static std::mutex lock;
    static std::map<QString, std::shared_ptr<const Measured>> faces;
    const std::lock_guard guard(lock);
    std::shared_ptr<const Measured> &face = faces[family];
    if (!face)
        face = std::make_shared<const Measured>(make());
    return face;
}

PinyinFace::PinyinFace(const QString &family) : family_(family)
{
    QFont font(family);
    font.setPixelSize(int(units_per_em));
    raw_ = QRawFont::fromFont(font);
    if (!raw_.isValid())
        return;
    const std::shared_ptr<const Measured> known = measured(family, [this] {
        measure();
        parts_of(QLatin1Char(' '));  // between the syllables of every line
        // A path works out its bounds when first asked and keeps them; asked here, before the
        // paths are shared, no two threads ever write them.
        for (const auto &[character, parts] : parts_)
            for (const QPainterPath *path : {&parts.body, &parts.marks[0], &parts.marks[1], &parts.whole_unit_marks[0],
                                             &parts.whole_unit_marks[1]}) {
                path->boundingRect();
                path->controlPointRect();
            }
        std::vector<BodyGlyph> bodies;
        for (const auto &[character, parts] : parts_)
            if (parts.body_glyph)
                bodies.push_back({parts.glyph, *parts.body_glyph});
        return Measured{body_top, body_overshoot, lower_mark_bottom, dots_top, upper_mark_bottom, upper_mark_top,
                        clip_line, parts_, bodies};
    });
    body_top = known->body_top;
    body_overshoot = known->body_overshoot;
    lower_mark_bottom = known->lower_mark_bottom;
    dots_top = known->dots_top;
    upper_mark_bottom = known->upper_mark_bottom;
    upper_mark_top = known->upper_mark_top;
    clip_line = known->clip_line;
    parts_ = known->parts;
    bodies_ = known->bodies;
}

const QRawFont &PinyinFace::mark_font()
{
    if (!mark_font_)
        mark_font_ = added_face(raw_, QStringLiteral("Marks"),
                                [this](const QString &family) { return face_without_character_map(raw_, family); });
    return *mark_font_;
}

const QRawFont &PinyinFace::body_font()
{
    if (!body_font_)
        body_font_ = added_face(raw_, QStringLiteral("Letters"),
                                [this](const QString &family) { return face_of_bodies(raw_, family, bodies_); });
    return *body_font_;
}

bool PinyinFace::letters_as_bodies()
{
    return mark_font().isValid() && body_font().isValid();
}

bool PinyinFace::drawn_as_body(quint32 glyph) const
{
    return std::any_of(bodies_.begin(), bodies_.end(), [glyph](const BodyGlyph &body) { return body.letter == glyph; });
}

bool PinyinFace::has(QChar character) const
{
    return raw_.isValid() && raw_.supportsCharacter(character);
}

PinyinFace::GlyphParts PinyinFace::split(quint32 glyph)
{
    GlyphParts parts;
    parts.body = winding_path();
    for (QPainterPath &level : parts.marks)
        level = winding_path();
    parts.advance = raw_.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
    parts.glyph = glyph;
    std::vector<QPainterPath> marks;
    for (QPainterPath &contour : contours_of(raw_.pathForGlyph(glyph))) {
        if (body_top > 0 && contour.boundingRect().bottom() < -(body_top + mark_clearance))
            marks.push_back(std::move(contour));
        else
            parts.body.addPath(contour);
    }
    // Lowest first; a mark wholly above the lowest level's marks is a tone mark over ü's dots.
    std::sort(marks.begin(), marks.end(), [](const QPainterPath &a, const QPainterPath &b) {
        return a.boundingRect().bottom() > b.boundingRect().bottom();
    });
    qreal lower_top = 0;
    for (const QPainterPath &mark : marks) {
        const QRectF box = mark.boundingRect();
        const bool lower = parts.marks[0].isEmpty() || box.bottom() > lower_top;
        if (lower)
            lower_top = parts.marks[0].isEmpty() ? box.top() : std::min(lower_top, box.top());
        parts.marks[lower ? 0 : 1].addPath(mark);
    }
    for (size_t level = 0; level < parts.marks.size(); ++level) {
        parts.whole_unit_marks[level] = on_whole_units(parts.marks[level]);
        if (parts.marks[level].isEmpty())
            continue;
        if (!spacing_marks_)
            spacing_marks_ = spacing_marks_of(raw_);
        parts.mark_glyphs[level] = matching_glyph(*spacing_marks_, parts.marks[level]);
    }
    if (parts.has_marks()) {
        if (!plain_letters_)
            plain_letters_ = plain_letters_of(raw_);
        parts.body_glyph = matching_glyph(*plain_letters_, parts.body);
    }
    return parts;
}

void PinyinFace::measure()
{
    if (!raw_.isValid())
        return;
    for (char16_t letter : std::u16string_view(x_height_letters)) {
        const QRectF box = raw_.pathForGlyph(raw_.glyphIndexesForString(QString(QChar(letter))).value(0)).boundingRect();
        body_top = std::max(body_top, -box.top());
        body_overshoot = std::max(body_overshoot, box.bottom());
    }
    lower_mark_bottom = upper_mark_bottom = units_per_em;
    for (char16_t letter : std::u16string_view(pinyin_letters)) {
        if (!has(QChar(letter)))
            continue;
        const GlyphParts &parts = parts_of(QChar(letter));
        if (!parts.marks[0].isEmpty())
            lower_mark_bottom = std::min(lower_mark_bottom, -parts.marks[0].boundingRect().bottom());
        if (parts.marks[1].isEmpty())
            continue;
        dots_top = std::max(dots_top, -parts.marks[0].boundingRect().top());
        upper_mark_bottom = std::min(upper_mark_bottom, -parts.marks[1].boundingRect().bottom());
        upper_mark_top = std::max(upper_mark_top, -parts.marks[1].boundingRect().top());
    }
    if (lower_mark_bottom == units_per_em)
        lower_mark_bottom = body_top + mark_clearance;
    if (upper_mark_bottom == units_per_em)  // a face without toned ü: nothing stands on the dots
        upper_mark_bottom = upper_mark_top = dots_top = lower_mark_bottom;
    clip_line = (body_top + lower_mark_bottom) / 2;
}

bool PinyinFace::draws_as_text(const GlyphParts &parts) const
{
    if (!parts.has_marks())
        return true;
    const auto height = [](const QPainterPath &path, bool top) {
        const QRectF box = path.boundingRect();
        return -(top ? box.top() : box.bottom());
    };
    const bool marks_above = std::all_of(parts.marks.begin(), parts.marks.end(), [&](const QPainterPath &level) {
        return level.isEmpty() || height(level, false) > clip_line;
    });
    return height(parts.body, true) < clip_line && marks_above;
}

const PinyinFace::GlyphParts &PinyinFace::parts_of(QChar character)
{
    auto found = parts_.find(character.unicode());
    if (found == parts_.end())
        found = parts_
                    .emplace(character.unicode(),
                             split(raw_.glyphIndexesForString(QString(character)).value(0)))
                    .first;
    return found->second;
}

PinyinFit::PinyinFit(const PinyinFace &face, const BandLines &band, DeviceRows device)
{
    const auto inked = [&](size_t line) { return inked_rows(band.tops[line], band.widths[line], device); };
    // The body: one white row under the second line, down to the third line's first inked row,
    // round letters' overshoot included.
    const qreal body_top_edge = inked(1).last + 2, body_bottom_edge = inked(2).first;
    const qreal body = face.body_top + face.body_overshoot;
    const qreal per_unit = body > 0 ? std::max<qreal>(body_bottom_edge - body_top_edge, 1) / body : 0;
    const qreal baseline = body_bottom_edge - face.body_overshoot * per_unit;

    // The marks: between one white row under the top line and one above the second line, the
    // room left over shared evenly above, between and below ü's dots and their tone mark.
    const qreal marks_top_edge = inked(0).last + 2, marks_bottom_edge = inked(1).first - 1;
    const qreal content = (face.dots_top - face.lower_mark_bottom + face.upper_mark_top - face.upper_mark_bottom) * per_unit;
    // Whole rows only: a mark's lower edge on a row boundary leaves the row below it white.
    const qreal gap = std::floor(std::max<qreal>(0, (marks_bottom_edge - marks_top_edge - content - 1) / 3));
    const qreal lower_bottom = marks_bottom_edge - gap;
    const qreal dots_top = lower_bottom - (face.dots_top - face.lower_mark_bottom) * per_unit;
    const qreal upper_bottom = std::floor(dots_top) - 1 - gap;

    // Back to page pixels.
    baseline_ = (baseline - device.offset) / device.scale;
    em_ = per_unit * units_per_em / device.scale;
    lifts_[0] = ((baseline - face.lower_mark_bottom * per_unit) - lower_bottom) / device.scale;
    lifts_[1] = ((baseline - face.upper_mark_bottom * per_unit) - upper_bottom) / device.scale;
}

DeviceRows device_rows_of(const QPainter &painter)
{
    // A PDF or a finer device prints the page's own 300-dpi lettering: the same as the raster
    // page, and sharp at any printer's resolution.
    const QTransform transform = painter.deviceTransform();
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (pdf || transform.m22() >= 1 || transform.m22() <= 0)
        return {};
    return {transform.m22(), transform.dy()};
}

namespace {

// The face's own font at the fit's size, for characters the face lacks.
QFont fallback_font(const PinyinFace &face, const PinyinFit &fit)
{
    QFont fallback(face.family());
    fallback.setPixelSize(std::max(1, qRound(fit.em())));
    return fallback;
}

// Advances of a run's characters in page pixels at full width; 0 for characters the face
// lacks, which are set apart.
struct RunLayout {
    std::vector<qreal> advances;
    qreal letters = 0, spaces = 0;
};

RunLayout layout_run(PinyinFace &face, const PinyinFit &fit, const QString &text)
{
    RunLayout layout;
    std::optional<QFontMetricsF> fallback_metrics;  // made only for a character the face lacks
    for (QChar c : text) {
        qreal advance = 0;
        if (face.has(c)) {
            advance = face.parts_of(c).advance * fit.em() / units_per_em;
        } else {
            if (!fallback_metrics)
                fallback_metrics.emplace(fallback_font(face, fit));
            advance = fallback_metrics->horizontalAdvance(c);
        }
        layout.advances.push_back(advance);
        (c == QLatin1Char(' ') ? layout.spaces : layout.letters) += advance;
    }
    return layout;
}

// The tightest spaces, and the narrowest letters before a run may go narrower still to stay
// inside its room.
constexpr qreal tightest_spaces = 0.5, narrowest_letters = 0.8;

struct Condensing {
    qreal spaces = 1, letters = 1;
};

Condensing condensing_for(const RunLayout &layout, qreal max_width)
{
    Condensing c;
    if (max_width <= 0 || layout.letters + layout.spaces <= max_width)
        return c;
    c.spaces = std::max(tightest_spaces, layout.spaces > 0 ? (max_width - layout.letters) / layout.spaces : 1);
    const qreal left = max_width - layout.spaces * c.spaces;
    if (left < layout.letters)
        c.letters = std::max(left, qreal(1)) / layout.letters;
    // Below the narrowest letters the spaces give up the rest too, then the letters go on.
    if (c.letters < narrowest_letters) {
        c.spaces = std::max<qreal>(0.2, c.spaces * c.letters / narrowest_letters);
        c.letters = std::max<qreal>(0.05, (max_width - layout.spaces * c.spaces) / layout.letters);
    }
    return c;
}

// Laid down as invisible text over the drawn letters, so a PDF reader finds and copies them.
void lay_invisible_text(QPainter &painter, const QString &family, const PinyinFit &fit, const QString &text,
                        qreal x, qreal width, qreal natural_width)
{
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(fit.em())));
    painter.save();
    painter.translate(x, fit.baseline());
    if (natural_width > 0)
        painter.scale(width / natural_width, 1);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

}  // namespace

qreal pinyin_run_width(PinyinFace &face, const PinyinFit &fit, const QString &text)
{
    const RunLayout layout = layout_run(face, fit, text);
    return layout.letters + layout.spaces;
}

namespace {

// A run's horizontal layout once condensed: where it starts and how each kind of advance shrinks.
struct RunPlacement {
    qreal left = 0;
    Condensing condensing;
};

// PDF files and printers take the pinyin as text; pictures and screens get the outlines, fitted
// to their pixel rows.
bool takes_text(const QPainter &painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
}

bool all_as_text(PinyinFace &face, const QString &text)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return !face.has(c) || face.draws_as_text(face.parts_of(c)); });
}

// A character the face lacks, as text in the face's font (the fallback finds it elsewhere).
void paint_missing(QPainter &painter, const QFont &fallback, QPointF baseline, qreal squeeze, QChar ch, QColor colour)
{
    painter.save();
    painter.translate(baseline);
    painter.scale(squeeze, 1);
    painter.setFont(fallback);
    painter.setPen(colour);
    painter.drawText(QPointF(0, 0), QString(ch));
    painter.restore();
}

// The letters as filled outlines, each mark lifted to its level.
void paint_outlines(QPainter &painter, PinyinFace &face, const PinyinFit &fit, const QString &text,
                    const RunLayout &layout, const RunPlacement &run, QColor colour)
{
    const qreal scale = fit.em() / units_per_em;
    const QFont fallback = fallback_font(face, fit);
    QPainterPath letters = winding_path();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    qreal x = run.left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const qreal squeeze = ch == QLatin1Char(' ') ? run.condensing.spaces : run.condensing.letters;
        if (!face.has(ch)) {
            paint_missing(painter, fallback, QPointF(x, fit.baseline()), squeeze, ch, colour);
        } else {
            const PinyinFace::GlyphParts &parts = face.parts_of(ch);
            const auto placed = [&](const QPainterPath &path, qreal lift) {
                return QTransform(scale * squeeze, 0, 0, scale, x, fit.baseline() - lift).map(path);
            };
            letters.addPath(placed(parts.body, 0));
            for (int level = 0; level < 2; ++level)
                if (!parts.marks[size_t(level)].isEmpty())
                    letters.addPath(placed(parts.marks[size_t(level)], fit.mark_lift(level)));
        }
        x += layout.advances[size_t(i)] * squeeze;
    }
    painter.fillPath(letters, colour);
    painter.restore();
}

// The letters as text: one glyph run in the face of bodies (or, without it, the unmarked letters
// in the face itself), the marked letters it cannot draw as another run clipped to what lies
// below the clip line, and the marks, lifted, as glyphs of the face without characters (or as
// shapes, for a mark that is no glyph of the face). Gathered in the face's em units, condensed
// horizontally, with the page's origin at (0, 0). A character the face lacks goes down at once
// as ordinary text.
void letter_as_text(QPainter &painter, PinyinFace &face, const PinyinFit &fit, const QString &text,
                    const RunLayout &layout, const RunPlacement &run, QColor colour, PinyinText &gathered)
{
    const qreal scale = fit.em() / units_per_em;
    const qreal to_em = 1 / (scale * run.condensing.letters);
    PinyinText::Lettering &lettering = gathered.lettering_for(scale, run.condensing.letters, colour);
    const qreal baseline = std::round(fit.baseline() / scale);
    const bool marks_as_text = face.mark_font().isValid();
    const bool as_bodies = face.letters_as_bodies();
    bool clipped = false;
    qreal x = run.left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const qreal squeeze = ch == QLatin1Char(' ') ? run.condensing.spaces : run.condensing.letters;
        if (!face.has(ch)) {
            paint_missing(painter, fallback_font(face, fit), QPointF(x, fit.baseline()), squeeze, ch, colour);
        } else if (ch != QLatin1Char(' ')) {
            const PinyinFace::GlyphParts &parts = face.parts_of(ch);
            // On whole units, as the marks are (see on_whole_units).
            const QPointF at(std::round(x * to_em), baseline);
            const bool clip = parts.has_marks() && !(as_bodies && face.drawn_as_body(parts.glyph));
            clipped = clipped || clip;
            PinyinText::Glyphs &glyphs = clip ? lettering.marked : lettering.plain;
            glyphs.indexes << parts.glyph;
            glyphs.positions << at;
            for (size_t level = 0; level < 2; ++level) {
                if (parts.marks[level].isEmpty())
                    continue;
                const qreal lifted = at.y() - fit.mark_lift(int(level)) / scale;
                if (const std::optional<PlacedGlyph> &mark = parts.mark_glyphs[level]; mark && marks_as_text) {
                    lettering.mark_glyphs.indexes << mark->glyph;
                    lettering.mark_glyphs.positions << QPointF(std::round(at.x() + mark->offset.x()),
                                                               std::round(lifted + mark->offset.y()));
                } else {
                    lettering.marks.addPath(parts.whole_unit_marks[level].translated(at.x(), std::round(lifted)));
                }
            }
        }
        x += layout.advances[size_t(i)] * squeeze;
    }
    // Everything below the clip line, down past the deepest descender and a little to either side;
    // the next band's marks stand far lower than that.
    if (!clipped)
        return;
    const qreal left = run.left * to_em - units_per_em / 2, right = x * to_em + units_per_em / 2;
    lettering.below_clip_line.emplace_back(left, baseline - face.clip_line, right - left, face.clip_line + units_per_em);
}

}  // namespace

PinyinText::Lettering &PinyinText::lettering_for(qreal scale, qreal squeeze, QColor colour)
{
    for (Lettering &lettering : letterings_)
        if (lettering.scale == scale && lettering.squeeze == squeeze && lettering.colour == colour)
            return lettering;
    Lettering &lettering = letterings_.emplace_back();
    lettering.scale = scale;
    lettering.squeeze = squeeze;
    lettering.colour = colour;
    lettering.marks = winding_path();
    return lettering;
}

void PinyinText::Glyphs::draw(QPainter &painter, const QRawFont &font) const
{
    if (indexes.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

namespace {

// Clips to `rects` (in the painter's current units) with each edge on a whole device pixel, so
// the file states them in a few digits: the top edge, the clip line, lies in a gap of several
// pixels between the letters' bodies and their marks, and the other edges lie well clear of ink.
void clip_on_whole_pixels(QPainter &painter, const std::vector<QRectF> &rects)
{
    const QTransform to_device = painter.combinedTransform();
    QPainterPath clip = winding_path();
    for (const QRectF &rect : rects) {
        const QRectF device = to_device.mapRect(rect);
        clip.addRect(QRectF(QPointF(std::floor(device.left()), std::round(device.top())),
                            QPointF(std::ceil(device.right()), std::ceil(device.bottom()))));
    }
    const QTransform world = painter.worldTransform();
    painter.resetTransform();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setWorldTransform(world);
}

}  // namespace

void PinyinText::set_down(QPainter &painter, PinyinFace &face)
{
    for (const Lettering &lettering : letterings_) {
        painter.save();
        painter.scale(lettering.scale * lettering.squeeze, lettering.scale);
        painter.setPen(lettering.colour);
        lettering.plain.draw(painter, face.letters_as_bodies() ? face.body_font() : face.raw_font());
        lettering.mark_glyphs.draw(painter, face.mark_font());
        if (!lettering.marks.isEmpty()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(lettering.marks, lettering.colour);
        }
        if (!lettering.marked.indexes.isEmpty()) {
            clip_on_whole_pixels(painter, lettering.below_clip_line);
            lettering.marked.draw(painter, face.raw_font());
        }
        painter.restore();
    }
    letterings_.clear();
}

void paint_pinyin_run(QPainter &painter, PinyinFace &face, const PinyinFit &fit, const QString &text,
                      const PinyinPlacement &placement, PinyinText *page_text)
{
    const RunLayout layout = layout_run(face, fit, text);
    const Condensing c = condensing_for(layout, placement.max_width);
    const qreal width = layout.letters * c.letters + layout.spaces * c.spaces;
    const RunPlacement run{placement.centred ? placement.x - width / 2 : placement.x, c};
    if (takes_text(painter) && all_as_text(face, text)) {
        if (page_text) {
            letter_as_text(painter, face, fit, text, layout, run, placement.colour, *page_text);
            return;
        }
        PinyinText alone;
        letter_as_text(painter, face, fit, text, layout, run, placement.colour, alone);
        alone.set_down(painter, face);
        return;
    }
    paint_outlines(painter, face, fit, text, layout, run, placement.colour);
    // Not for a printer: paper is not searched, and the layer's transparency makes a PostScript
    // print path (Ghostscript) turn the whole page into one picture.
    if (takes_text(painter) && painter.device()->devType() != QInternal::Printer)
        lay_invisible_text(painter, face.family(), fit, text, run.left, width, layout.letters + layout.spaces);
}

}  // namespace hemo
