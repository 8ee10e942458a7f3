#include "output/page_image.h"

#include <QPainter>

#include <cmath>

namespace hemo {

QImage render_page(const PagePainting &painting, int dpi)
{
    const qreal scale = qreal(dpi) / page_dpi;
    QImage image(int(std::lround(page_width * scale)), int(std::lround(page_height * scale)), QImage::Format_RGB32);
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
