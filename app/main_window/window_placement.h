#pragma once
// A window's size, position and maximised state last from one run to the next: kept in the
// user's state file when the window closes, put back when the window is made, on a screen that
// still exists (a second monitor unplugged since, a smaller resolution).

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace hemo {

// Where a window last stood (its client area) goes on `screens`, their free areas with the
// primary first: on the one it overlaps most, else the primary; no larger than that screen's free
// area, no smaller than `minimum`. A window inside its screen's free area stays where it was;
// one that reaches past it is centred there, below room for the title bar.
QRect fit_on_screens(const QRect &saved, const QList<QRect> &screens, const QSize &minimum);

// Restores `window` (not yet shown) from the state file's group `key` at once, and remembers it
// there whenever it closes. Owned by the window.
class WindowPlacement : public QObject {
public:
    WindowPlacement(QWidget *window, const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();
    void remember() const;

    QWidget *window_;
    QString key_;
};

}  // namespace hemo
