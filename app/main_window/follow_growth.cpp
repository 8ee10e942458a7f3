/*
 * Moves controls inside a container as it grows beyond its designed size. place() and on_resize()
 * record a control with its designed rectangle and edges, or a callback, and apply it at once; an
 * event filter on the container applies all of them again after every resize.
 */
#include "app/main_window/follow_growth.h"

#include <QEvent>

#include <algorithm>

namespace hemo {

QRect follow_growth(const QRect &designed, QSize growth, Qt::Edges edges)
{
    // Negative growth becomes zero, so a window smaller than designed leaves controls at their
    // designed places.
    const int width = std::max(0, growth.width());
    const int height = std::max(0, growth.height());
    // Designed (10,20) 100×30 with growth 50×40: Right|Bottom gives 150×70 at (10,20); Left|Right
    // moves it to (60,20) at the same width.
    return designed.adjusted(edges.testFlag(Qt::LeftEdge) ? width : 0, edges.testFlag(Qt::TopEdge) ? height : 0,
                             edges.testFlag(Qt::RightEdge) ? width : 0, edges.testFlag(Qt::BottomEdge) ? height : 0);
}

QSize growth_beyond(const QSize &current, const QSize &designed)
{
    // Current 800×500 against 640×480 gives 160×20; current 600×480 gives −40×0, raised to 0×0.
    return (current - designed).expandedTo(QSize(0, 0));
}

FollowGrowth::FollowGrowth(QWidget *container, QSize designed_size)
    : QObject(container), container_(container), designed_size_(designed_size)
{
    container_->installEventFilter(this);
}

void FollowGrowth::place(QWidget *control, const QRect &designed, Qt::Edges edges)
{
    places_.emplace_back(control, designed, edges);
    control->setGeometry(follow_growth(designed, growth_beyond(container_->size(), designed_size_), edges));
}

void FollowGrowth::on_resize(Resized resized)
{
    resized(growth_beyond(container_->size(), designed_size_));
    resized_.push_back(std::move(resized));
}

bool FollowGrowth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == container_ && event->type() == QEvent::Resize)
        apply_all();
    // Passing the event on lets the container still handle its own resize.
    return QObject::eventFilter(watched, event);
}

void FollowGrowth::apply_all() const
{
    const QSize growth = growth_beyond(container_->size(), designed_size_);
    for (const auto &[control, designed, edges] : places_)
        if (control)
            control->setGeometry(follow_growth(designed, growth, edges));
    for (const Resized &resized : resized_)
        resized(growth);
}

}  // namespace hemo
