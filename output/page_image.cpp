/*
 * Both renderers fill a white RGB32 image and scale the painter so the painting's page coordinates
 * land on that image. Each then calls the painting once.
 */
#include "output/page_image.h"

#include <QPainter>

#include <cmath>

namespace hemo {

QImage render_page(const PagePainting &painting, int dpi)
{
    // At 150 dpi the scale is 0.5, giving a 1754 x 1240 image.
    const qreal scale = qreal(dpi) / page_dpi;
    QImage image(int(std::lround(page_width * scale)), int(std::lround(page_height * scale)), QImage::Format_RGB32);
    // There are 0.0254 metres to an inch, so 300 dpi is stored as 11811 dots per metre.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painting(painter);
    return image;
}

}  // namespace hemo

namespace hemo {

QImage render_page_area(const PagePainting &painting, QSize page_size, QRect area, qreal device_pixel_ratio)
{
    // The image is sized in device pixels; the ratio set next lets the painter work in
    // device-independent pixels.
    QImage image(area.size() * device_pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The translation comes first so the area offset is applied in page_size pixels, before page
    // coordinates are scaled down to page_size.
    painter.translate(-area.topLeft());
    painter.scale(qreal(page_size.width()) / page_width, qreal(page_size.height()) / page_height);
    painting(painter);
    return image;
}

}  // namespace hemo
