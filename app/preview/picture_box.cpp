/*
 * Paints a page into the box either as one whole image or as 512-pixel tiles, chosen at each paint
 * by kept_whole from the box's area in device pixels. The whole image may come from paint_ahead's
 * background task, taken at the first paint if its size and ratio still match; otherwise it is
 * painted there. Tiles are kept by column and row, and the least recently used are evicted beyond
 * tile_limit. A new page or drop_cache discards everything; a resize keeps only a whole image of
 * the same size. painted() follows any paint that rendered something anew.
 */
#include "app/preview/picture_box.h"

#include "output/page_image.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace hemo {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Every paint covers its whole area with white, the image or tiles, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::set_page(PagePainting painting)
{
    page_ = std::move(painting);
    drop_cache();
    update();
}

void PictureBox::paint_ahead(QSize size, qreal device_pixel_ratio)
{
    if (!page_ || size.isEmpty())
        return;
    // The page is captured by copy, so set_page may replace page_ meanwhile; moving a new future
    // over an unfinished async one blocks until the old task ends.
    ahead_ = std::async(std::launch::async, [page = page_, size, device_pixel_ratio] {
        return render_page_area(page, size, QRect(QPoint(), size), device_pixel_ratio);
    });
}

// The page painted ahead, when it was painted for what the box shows now.
void PictureBox::take_painted_ahead()
{
    if (!ahead_.valid())
        return;
    QImage painted = ahead_.get();
    // The size or ratio changed after paint_ahead started: the result is discarded, and paintEvent
    // paints anew.
    if (painted.deviceIndependentSize().toSize() == size() && painted.devicePixelRatio() == devicePixelRatioF())
        whole_ = std::move(painted);
}

void PictureBox::drop_cache()
{
    // Waiting lets the task finish before its future is released; its image is never used.
    if (ahead_.valid())
        ahead_.wait();  // painted for a page or size that is gone
    ahead_ = {};
    whole_ = {};
    tiles_.clear();
    tile_use_.clear();
}

qint64 PictureBox::cached_bytes() const
{
    qint64 bytes = whole_.sizeInBytes();
    for (const auto &[key, picture] : tiles_)
        bytes += picture.sizeInBytes();
    return bytes;
}

bool PictureBox::kept_whole() const
{
    const qreal ratio = devicePixelRatioF();
    // Truncated to device pixels: a 1500 x 1000 box at ratio 2 is 3000 x 2000 = 6,000,000 pixels,
    // over the limit, so it is tiled; at ratio 1 it is kept whole.
    return qint64(width() * ratio) * qint64(height() * ratio) <= whole_page_pixels;
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    // Painted at another size. A page painted ahead stays: it is checked when it is taken.
    if (whole_.deviceIndependentSize().toSize() != size())
        whole_ = {};
    tiles_.clear();
    tile_use_.clear();
    QWidget::resizeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!page_ || size().isEmpty()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    if (kept_whole()) {
        // Painted again also when the pixel ratio changed, as when the window moves to a screen
        // with another ratio.
        if (whole_.isNull() || whole_.devicePixelRatio() != devicePixelRatioF()) {
            whole_ = {};
            take_painted_ahead();
            if (whole_.isNull())
                whole_ = render_page_area(page_, size(), rect(), devicePixelRatioF());
            repainted_ = true;
        }
        // Source rectangle in the image's device pixels: at ratio 2, an exposed rectangle at
        // (10,20), 100 x 50, reads from (20,40), 200 x 100.
        painter.drawImage(event->rect(), whole_, QRectF(event->rect().topLeft() * whole_.devicePixelRatio(),
                                                        event->rect().size() * whole_.devicePixelRatio()));
    } else {
        // Frees a whole image left from a smaller zoom once the box is tiled.
        whole_ = {};
        paint_tiles(painter, event->rect());
    }
    if (repainted_) {
        repainted_ = false;
        Q_EMIT painted();
    }
}

void PictureBox::paint_tiles(QPainter &painter, const QRect &area)
{
    // Only the tiles the exposed area touches: an area from x 500 to 600 covers columns 0 and 1.
    for (int row = area.top() / tile_size; row <= area.bottom() / tile_size; ++row)
        for (int column = area.left() / tile_size; column <= area.right() / tile_size; ++column)
            painter.drawImage(QPoint(column * tile_size, row * tile_size), tile({column, row}));
}

// A tile of the page at the box's size, painted when first shown; the least recently shown go
// first when there are too many.
const QImage &PictureBox::tile(TileKey key)
{
    // Moved to the back on every look-up, so the front of the list is always the least recently
    // shown.
    tile_use_.remove(key);
    tile_use_.push_back(key);
    auto found = tiles_.find(key);
    // A tile painted at another pixel ratio is painted again in its place.
    if (found != tiles_.end() && found->second.devicePixelRatio() == devicePixelRatioF())
        return found->second;
    // Clipped to the box, so tiles on the right and bottom edges can be smaller than 512.
    const QRect area = QRect(key.first * tile_size, key.second * tile_size, tile_size, tile_size) & rect();
    QImage &picture = tiles_[key];
    picture = render_page_area(page_, size(), area, devicePixelRatioF());
    repainted_ = true;
    // Evicted after painting; the key just used is at the back, so it stays.
    while (int(tile_use_.size()) > tile_limit) {
        tiles_.erase(tile_use_.front());
        tile_use_.pop_front();
    }
    return tiles_.at(key);
}

}  // namespace hemo
