/*
 * Paints a stacked bar chart of right and wrong answers per StudyDay straight onto the widget.
 * set_days() stores the days and schedules a repaint. paintEvent finds the largest daily total and
 * rounds it up to a scale top. It then splits the plot width into one slot per day and labels
 * every seventh bar, counted back from the last. The legend is drawn last, in the strip above the
 * plot.
 */
#include "app/study/study_chart.h"

#include <QPainter>

#include <algorithm>

namespace hemo {
namespace {

const QColor right_colour(0x4c, 0xaf, 0x50);
const QColor wrong_colour(0xe5, 0x39, 0x35);

// A scale top that reads well on the axis: 5, 10, 20, 50, 100, ...
int scale_top(int largest)
{
    // Returns the first step not below `largest`: 7 gives 10, 12 gives 20. Above 5000 the largest
    // value itself is the top, so 6000 gives 6000.
    for (int step : {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000})
        if (largest <= step)
            return step;
    return largest;
}

}  // namespace

StudyChart::StudyChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("图表_每日结果"));
    setMinimumSize(360, 160);
}

void StudyChart::set_days(std::vector<StudyDay> days)
{
    days_ = std::move(days);
    update();
}

void StudyChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = painter.fontMetrics();
    // The left margin is the width of four digits plus 8 px, so the scale label has room up to
    // 9999.
    const int left = metrics.horizontalAdvance(QStringLiteral("0000")) + 8;
    // A text line is left free above the plot for the legend and top label, and one below it for
    // the dates.
    const QRect plot = rect().adjusted(left, metrics.height() + 4, -8, -metrics.height() - 8);
    // With no days, or a widget too small to have a plot, only the background is painted.
    if (days_.empty() || plot.width() <= 0 || plot.height() <= 0)
        return;
    int largest = 0;
    for (const StudyDay &day : days_)
        largest = std::max(largest, day.right + day.wrong);
    // Using at least 1 means a run of empty days still gets a top of 5, and the heights below
    // never divide by zero.
    const int top = scale_top(std::max(largest, 1));

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft() + QPoint(-3, 0), plot.topRight());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(0, plot.top() - metrics.height() / 2, left - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(top));
    painter.drawText(QRect(0, plot.bottom() - metrics.height() / 2, left - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    // Each day gets an equal slot, and its bar fills 70% of it, centred, but never less than 2 px.
    // For example, 300 px and 30 days give slot 10, bar 7, and a 1.5 px inset.
    const double slot = double(plot.width()) / double(days_.size());
    const double bar = std::max(2.0, slot * 0.7);
    for (size_t i = 0; i < days_.size(); ++i) {
        const StudyDay &day = days_[i];
        const double x = plot.left() + slot * double(i) + (slot - bar) / 2;
        // Heights are fractions of the scale top. With top 10, a 100 px plot, 4 right and 2 wrong,
        // the green bar is 40 px at the bottom and the red one 20 px on top of it.
        const double right_height = plot.height() * double(day.right) / top;
        const double wrong_height = plot.height() * double(day.wrong) / top;
        painter.fillRect(QRectF(x, plot.bottom() - right_height, bar, right_height), right_colour);
        painter.fillRect(QRectF(x, plot.bottom() - right_height - wrong_height, bar, wrong_height),
                         wrong_colour);
        // A date under every seventh bar and the last, counted back from today.
        if ((days_.size() - 1 - i) % 7 == 0)
            painter.drawText(QRectF(x + bar / 2 - 30, plot.bottom() + 4, 60, metrics.height()),
                             Qt::AlignCenter, day.day.toString(QStringLiteral("M/d")));
    }
    // The legend, top right.
    const QString legend_right = QStringLiteral("对"), legend_wrong = QStringLiteral("错");
    // The legend starts left of the plot's right edge by the width of both words plus 40 px.
    int x = plot.right() - metrics.horizontalAdvance(legend_right + legend_wrong) - 40;
    for (const auto &[colour, text] :
         {std::pair{right_colour, legend_right}, std::pair{wrong_colour, legend_wrong}}) {
        painter.fillRect(QRect(x, 2, 10, metrics.height() - 4), colour);
        painter.drawText(QPoint(x + 14, metrics.ascent()), text);
        // Each entry moves on by the 10 px swatch and a 4 px gap, the text width, and 8 px before
        // the next entry.
        x += 14 + metrics.horizontalAdvance(text) + 8;
    }
}

}  // namespace hemo
