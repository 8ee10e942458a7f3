#include "app/tab_page_geometry.h"

#include <QEvent>
#include <QTabWidget>

namespace hemo {

TabPageGeometry::TabPageGeometry(QTabWidget *tabs) : QObject(tabs), tabs_(tabs) {}

void TabPageGeometry::place(QWidget *control, const QRect &rect)
{
    places_.emplace_back(control, rect);
    // The page moves inside the page stack and the stack inside the tab control; either move
    // shifts the page's offset.
    QWidget *page = control->parentWidget();
    page->installEventFilter(this);
    if (page->parentWidget())
        page->parentWidget()->installEventFilter(this);
    apply(control, rect);
}

bool TabPageGeometry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        apply_all();
    return QObject::eventFilter(watched, event);
}

void TabPageGeometry::apply(QWidget *control, const QRect &rect) const
{
    const QPoint page_origin = control->parentWidget()->mapTo(tabs_, QPoint(0, 0));
    control->setGeometry(rect.translated(-page_origin));
}

void TabPageGeometry::apply_all() const
{
    for (const auto &[control, rect] : places_)
        if (control)
            apply(control, rect);
}

}  // namespace hemo
