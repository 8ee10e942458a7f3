/*
 * Keeps the whole page picture and a cached copy scaled to the box. set_picture replaces the page,
 * drops the cache and asks for a repaint. paintEvent fills the box white when there is nothing to
 * show, draws from the cache while the box fits inside the page, and otherwise stretches the whole
 * page with smooth filtering.
 */
#include "app/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace hemo {

QImage scaled_page_picture(const QImage &page, QSize size)
{
    // A null page or an empty size gives a null image rather than a scaled one.
    if (page.isNull() || size.isEmpty())
        return {};
    return page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Every paint covers the whole area, with white or the page, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::set_picture(const QImage &page)
{
    page_ = page;
    reduced_ = {};
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (page_.isNull() || size().isEmpty()) {
        painter.fillRect(event->rect(), Qt::white);
    } else if (width() <= page_.width() && height() <= page_.height()) {
        // Rescales only when the box has changed size; repaints at the same size reuse the cached
        // copy.
        if (reduced_.size() != size())
            reduced_ = scaled_page_picture(page_, size());
        // Copies only the part asked to be repainted, from the same place in the cached copy.
        painter.drawImage(event->rect(), reduced_, event->rect());
    } else {
        // The cache is released while enlarged, so it never holds a stale size.
        reduced_ = {};
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), page_);
    }
}

}  // namespace hemo
