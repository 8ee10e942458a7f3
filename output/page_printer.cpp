#include "output/page_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace hemo {

QString print_job_name()
{
    return QStringLiteral("未命名打印作业");
}

void prepare_printer(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(print_job_name());
}

bool print_pictures(QPrinter &printer, const std::vector<QImage> &pictures)
{
    if (pictures.empty())
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const QRect area = painter.viewport();
        const QSize fitted = pictures[i].size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), fitted), pictures[i]);
    }
    return painter.end();
}

}  // namespace hemo
