#pragma once
// The windows are designed at one size, each control at a fixed place in its container. At that
// size the controls stand exactly there; when the user makes the window larger, each control
// follows the container's right and bottom sides with the edges it is given: a list widens and
// lengthens, the boxes below it move down and widen, a button on the right moves right.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace hemo {

// `designed` with the edges named in `edges` moved by the growth: the left and right edges by
// its width, the top and bottom edges by its height. No growth (or a negative one) leaves it.
QRect follow_growth(const QRect &designed, QSize growth, Qt::Edges edges);

// How much larger than `designed` the `current` size is, never less than nothing.
QSize growth_beyond(const QSize &current, const QSize &designed);

// Keeps controls placed in `container` (their parent) as the container's size changes.
class FollowGrowth : public QObject {
public:
    using Resized = std::function<void(QSize growth)>;

    FollowGrowth(QWidget *container, QSize designed_size);

    // Puts `control` at `designed` and keeps it following the container with `edges`.
    void place(QWidget *control, const QRect &designed, Qt::Edges edges);
    // Runs `resized` now and after every change of the container's size.
    void on_resize(Resized resized);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply_all() const;

    QWidget *container_;
    QSize designed_size_;
    std::vector<std::tuple<QPointer<QWidget>, QRect, Qt::Edges>> places_;
    std::vector<Resized> resized_;
};

}  // namespace hemo
