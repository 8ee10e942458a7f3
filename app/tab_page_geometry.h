#pragma once
// The controls on the tabs are laid out in the tab control's own coordinates (the tab strip
// included), as the window was designed. Qt places a page below the strip at a height that
// depends on the style and font, so this keeps each control where the design puts it,
// whatever the page's offset turns out to be.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <utility>
#include <vector>

class QTabWidget;

namespace hemo {

class TabPageGeometry : public QObject {
public:
    explicit TabPageGeometry(QTabWidget *tabs);

    // Puts `control`, a child of one of the pages, at `rect` in tab-control coordinates.
    void place(QWidget *control, const QRect &rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(QWidget *control, const QRect &rect) const;
    void apply_all() const;

    QTabWidget *tabs_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> places_;
};

}  // namespace hemo
