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

#include <QColor>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <array>
#include <unordered_map>

class QPainter;

namespace hemo {

// One pinyin face's shapes, split into body and marks, in units of a 1000 px em.
class PinyinFace {
public:
    explicit PinyinFace(const QString &family);

    struct GlyphParts {
        QPainterPath body;
        std::array<QPainterPath, 2> marks;  // the lower level (dots, plain tone marks), the upper
        qreal advance = 0;
    };
    // The parts of a character the face has (see has()).
    const GlyphParts &parts_of(QChar character);
    bool has(QChar character) const;

    // Heights above the baseline (positive up) in em units of 1000.
    qreal body_top = 0;        // the x-height letters' tops, round ones included
    qreal body_overshoot = 0;  // how far round letters dip below the baseline
    qreal lower_mark_bottom = 0, dots_top = 0;  // the lowest mark; the top of ü's dots
    qreal upper_mark_bottom = 0, upper_mark_top = 0;  // a tone mark over ü's dots

    const QString &family() const { return family_; }

private:
    GlyphParts split(quint32 glyph) const;
    void measure();

    QString family_;
    QRawFont raw_;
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

// Paints `text` into the band. Characters the face lacks go down as ordinary text. On a PDF
// the line is also laid down as invisible text, so the pinyin can be searched and copied.
void paint_pinyin_run(QPainter &painter, PinyinFace &face, const PinyinFit &fit, const QString &text,
                      const PinyinPlacement &placement);

// The width `text` takes at its natural spacing.
qreal pinyin_run_width(PinyinFace &face, const PinyinFit &fit, const QString &text);

// How `painter`'s page pixels fall on its device's pixel rows; the page's own rows for a PDF and
// for devices finer than the page.
DeviceRows device_rows_of(const QPainter &painter);

}  // namespace hemo
