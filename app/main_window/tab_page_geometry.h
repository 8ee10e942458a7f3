#pragma once
// The controls on the tabs are laid out in the tab control's own coordinates (the tab strip
// included), as the window was designed. Qt places a page below the strip at a height that
// depends on the style and font, so this keeps each control where the design puts it,
// whatever the page's offset turns out to be. When the tab control grows beyond its designed
// size, the controls follow with the edges they are given (see follow_growth).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <tuple>
#include <vector>

class QTabWidget;

namespace hemo {

class TabPageGeometry : public QObject {
public:
    TabPageGeometry(QTabWidget *tabs, QSize designed_size);

    // Puts `control`, a child of one of the pages, at `rect` in tab-control coordinates, and
    // lets its `edges` follow the tab control's growth.
    void place(QWidget *control, const QRect &rect, Qt::Edges edges = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(QWidget *control, const QRect &rect, Qt::Edges edges) const;
    void apply_all() const;

    QTabWidget *tabs_;
    QSize designed_size_;
    std::vector<std::tuple<QPointer<QWidget>, QRect, Qt::Edges>> places_;
};

}  // namespace hemo
