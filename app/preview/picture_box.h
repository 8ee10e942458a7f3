#pragma once
// A picture box of the print preview: paints its page's vector painting at the box's size and
// the screen's device pixel ratio, so glyphs and thin lines stay sharp at every zoom, as in a
// PDF viewer. What it painted is kept until the box changes size or page, so scrolling (moving
// the box) only copies pixels. A page up to whole_page_pixels device pixels is kept whole;
// beyond that (large zooms) only the tiles shown are painted, and at most tile_limit are kept.

#include "output/page_painting.h"

#include <QImage>
#include <QWidget>

#include <future>
#include <list>
#include <map>
#include <utility>

namespace hemo {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // 12 MB a page; tiles of 1 MB, a view's worth and some kept.
    static constexpr qint64 whole_page_pixels = 3'000'000;
    static constexpr int tile_size = 512;
    static constexpr int tile_limit = 16;

    explicit PictureBox(QWidget *parent = nullptr);

    // The page to show; a box without one is white.
    void set_page(PagePainting painting);
    const PagePainting &page() const { return page_; }
    // Starts painting the whole page at `size` on a worker thread, for a box about to be shown
    // at that size: the window's own set-up then overlaps with the painting.
    void paint_ahead(QSize size, qreal device_pixel_ratio);
    // Lets go of what was painted (the box is far from view); it is painted again when shown.
    void drop_cache();
    // Memory held by what was painted.
    qint64 cached_bytes() const;

signals:
    // The page was painted anew and shown (after a new page, a zoom or a resize).
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using TileKey = std::pair<int, int>;  // column, row
    bool kept_whole() const;
    void take_painted_ahead();
    const QImage &tile(TileKey key);
    void paint_tiles(QPainter &painter, const QRect &area);

    PagePainting page_;
    QImage whole_;  // the page at the box's size, when kept whole
    std::future<QImage> ahead_;  // the whole page being painted ahead
    std::map<TileKey, QImage> tiles_;
    std::list<TileKey> tile_use_;  // least recently used first
    bool repainted_ = false;  // something was painted anew since the last painted() signal
};

}  // namespace hemo
