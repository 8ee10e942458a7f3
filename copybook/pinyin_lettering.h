#pragma once
// Pinyin lettered into the four-line band as school books print it: the letters' bodies fill
// the middle space, ascenders reach into the upper space, descenders into the lower one, and
// tone marks and the dots of ü stand in the upper space clear of every line.
//
// Fonts place their marks just above the x-height, so a face sized to the middle space would
// put them on the band's second line. Each glyph is therefore split into its body and the
// contours above the x-height (marks), and the marks are lifted into the upper space: ü's dots
// and plain tone marks on one level, a tone mark over ü's dots on the level above. Everything
// is measured on the face itself and fitted to the painter's device pixels, so a page painted
// at screen resolution keeps a light pixel between every mark and every line.
//
// On a PDF (a file or a printer) the letters go down as text: each letter in a copy of the face
// whose toned letters draw their bodies alone (ǚ reads "ǚ" and shows "u"), and each lifted mark
// as the face's own glyph of that mark in a copy that maps no characters (face_copies.h). A letter
// neither copy can draw goes down in the face itself with its marks cut away by a clip. The file
// then carries text that reads exactly as the pinyin ("lǜ", not "lu" and two stray accents), with
// the same shapes as the painted page.

#include "copybook/face_copies.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace hemo {

// One pinyin face's shapes, split into body and marks, in units of a 1000 px em.
class PinyinFace {
public:
    explicit PinyinFace(const QString &family);

    struct GlyphParts {
        QPainterPath body;
        std::array<QPainterPath, 2> marks;  // the lower level (dots, plain tone marks), the upper
        std::array<QPainterPath, 2> whole_unit_marks;  // the same on whole units, for a PDF's text
        std::array<std::optional<PlacedGlyph>, 2> mark_glyphs;  // each level as one glyph, where it is one
        std::optional<PlacedGlyph> body_glyph;  // a marked letter's body as the plain letter it is built on
        qreal advance = 0;
        quint32 glyph = 0;
        bool has_marks() const { return !marks[0].isEmpty() || !marks[1].isEmpty(); }
    };
    // Whether the letter's glyph, clipped below `clip_line`, draws exactly its body: true for
    // every letter without marks, and for marked letters whose body and marks lie on either side.
    bool draws_as_text(const GlyphParts &parts) const;
    // The parts of a character the face has (see has()).
    const GlyphParts &parts_of(QChar character);
    bool has(QChar character) const;

    // Heights above the baseline (positive up) in em units of 1000.
    qreal body_top = 0;        // the x-height letters' tops, round ones included
    qreal body_overshoot = 0;  // how far round letters dip below the baseline
    qreal lower_mark_bottom = 0, dots_top = 0;  // the lowest mark; the top of ü's dots
    qreal upper_mark_bottom = 0, upper_mark_top = 0;  // a tone mark over ü's dots
    qreal clip_line = 0;  // between the bodies' tops and the marks' bottoms

    const QString &family() const { return family_; }
    const QRawFont &raw_font() const { return raw_; }  // at a 1000 px em
    // The face without characters, for the marks set down as text; loaded when first asked.
    const QRawFont &mark_font();
    // The face with each marked letter drawn as its body alone (its text unchanged), for letters
    // set down without a clip; loaded when first asked.
    const QRawFont &body_font();
    // Whether a PDF's letters go down in the face of bodies, their marks in the face without
    // characters; and whether this letter's glyph is drawn as its body there.
    bool letters_as_bodies();
    bool drawn_as_body(quint32 glyph) const;

private:
    GlyphParts split(quint32 glyph);
    void measure();

    // What measure() found, kept once for the process per family: a face's shapes never change,
    // and splitting its letters anew for every page cost more than a page of pinyin itself.
    struct Measured;
    static std::shared_ptr<const Measured> measured(const QString &family, const std::function<Measured()> &make);

    QString family_;
    QRawFont raw_;

    std::optional<QRawFont> mark_font_, body_font_;
    std::optional<std::vector<FaceGlyph>> spacing_marks_, plain_letters_;  // read when a letter is first split
    std::vector<BodyGlyph> bodies_;  // the marked letters of the face of bodies
    std::unordered_map<char16_t, GlyphParts> parts_;
};

// The band's four lines: their top edges in page pixels, and their thickness.
struct BandLines {
    std::array<qreal, 4> tops{};
    std::array<qreal, 4> widths{};
};

// How page pixels map to the device's pixel rows: device y = page y * scale + offset.
struct DeviceRows {
    qreal scale = 1;  // 1 on the 300-dpi page, about 0.32 at 96 dpi
    qreal offset = 0;
};

// The face fitted to one band on one device: the letters' size and baseline, and how far the
// marks are lifted, each edge on a whole device pixel where it matters.
class PinyinFit {
public:
    PinyinFit(const PinyinFace &face, const BandLines &band, DeviceRows device);

    qreal baseline() const { return baseline_; }                        // page pixels
    qreal em() const { return em_; }                                    // the pixel size, page pixels
    qreal mark_lift(int level) const { return lifts_[size_t(level)]; }  // page pixels, up

private:
    qreal baseline_ = 0, em_ = 0;
    std::array<qreal, 2> lifts_{};
};

// How one run of pinyin is set: horizontal room and where it starts.
struct PinyinPlacement {
    qreal x = 0;             // left end, or the centre when `centred`
    qreal max_width = 0;     // condensed to fit when longer: tighter spaces, then narrower letters
    bool centred = false;
    QColor colour = Qt::black;
};

// A page's pinyin lettered as text, gathered so the page sets it all down at once: a glyph run of
// letters and one of marks for each size and colour rather than for every run, which keeps the
// file's pinyin at a few bytes a letter.
class PinyinText {
public:
    // Sets down everything gathered, in the face at its 1000 px em, and forgets it.
    void set_down(QPainter &painter, PinyinFace &face);

    struct Glyphs {
        QList<quint32> indexes;
        QList<QPointF> positions;
        void draw(QPainter &painter, const QRawFont &font) const;
    };
    // What shares one size, one horizontal squeeze and one colour, in the face's em units.
    struct Lettering {
        qreal scale = 1, squeeze = 1;
        QColor colour;
        Glyphs plain, marked;  // letters drawn whole; marked ones drawn below the clip line only
        Glyphs mark_glyphs;    // the marked letters' marks, lifted, in the face without characters
        QPainterPath marks;    // marks the face has no glyph for, lifted
        std::vector<QRectF> below_clip_line;  // where each run's marked letters may draw
    };
    Lettering &lettering_for(qreal scale, qreal squeeze, QColor colour);

private:
    std::vector<Lettering> letterings_;
};

// Paints `text` into the band. Characters the face lacks go down as ordinary text. On a PDF the
// letters are text in the face (see above), so the pinyin can be searched and copied: gathered
// into `page_text` when given, which the page then sets down, or else set down at once. Should
// the face hold a letter whose body and marks cannot be told apart by one clip line, that run is
// drawn as outlines with an invisible line of text over it instead.
void paint_pinyin_run(QPainter &painter, PinyinFace &face, const PinyinFit &fit, const QString &text,
                      const PinyinPlacement &placement, PinyinText *page_text = nullptr);

// The width `text` takes at its natural spacing.
qreal pinyin_run_width(PinyinFace &face, const PinyinFit &fit, const QString &text);

// How `painter`'s page pixels fall on its device's pixel rows; the page's own rows for a PDF and
// for devices finer than the page.
DeviceRows device_rows_of(const QPainter &painter);

}  // namespace hemo
