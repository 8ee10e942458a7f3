/*
 * Keeps each placed control at its designed tab-control rectangle by mapping that rectangle into
 * its page's coordinates. The mapping is redone for every control whenever a watched page or its
 * stack moves, resizes or shows.
 */
#include "app/main_window/tab_page_geometry.h"

#include "app/main_window/follow_growth.h"

#include <QEvent>
#include <QTabWidget>

namespace hemo {

TabPageGeometry::TabPageGeometry(QTabWidget *tabs, QSize designed_size)
    : QObject(tabs), tabs_(tabs), designed_size_(designed_size)
{
}

void TabPageGeometry::place(QWidget *control, const QRect &rect, Qt::Edges edges)
{
    places_.emplace_back(control, rect, edges);
    // The page moves inside the page stack and the stack inside the tab control; either move
    // shifts the page's offset.
    QWidget *page = control->parentWidget();
    page->installEventFilter(this);
    if (page->parentWidget())
        page->parentWidget()->installEventFilter(this);
    apply(control, rect, edges);
}

bool TabPageGeometry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        apply_all();
    return QObject::eventFilter(watched, event);
}

void TabPageGeometry::apply(QWidget *control, const QRect &rect, Qt::Edges edges) const
{
    // Where the page's top left corner lies in tab-control coordinates; with it at (2, 26) and no
    // growth, a rect at (10, 40) is set at (8, 14) on the page.
    const QPoint page_origin = control->parentWidget()->mapTo(tabs_, QPoint(0, 0));
    const QRect grown = follow_growth(rect, growth_beyond(tabs_->size(), designed_size_), edges);
    control->setGeometry(grown.translated(-page_origin));
}

void TabPageGeometry::apply_all() const
{
    // A control deleted since its place call leaves a null QPointer and is skipped.
    for (const auto &[control, rect, edges] : places_)
        if (control)
            apply(control, rect, edges);
}

}  // namespace hemo
