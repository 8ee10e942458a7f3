#include "app/main_window/window_placement.h"

#include "config/folders.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace hemo {
namespace {

// The window manager's title bar sits above the client area and is not known before the window
// shows; a window moved onto a screen keeps this much room for it.
constexpr int title_bar_room = 32;

QList<QRect> free_screen_areas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

}  // namespace

QRect fit_on_screens(const QRect &saved, const QList<QRect> &screens, const QSize &minimum)
{
    if (screens.isEmpty())
        return saved;
    const QRect screen = *std::max_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
        return overlap(a, saved) < overlap(b, saved);  // the first of equals, the primary when none overlaps
    });
    if (screen.contains(saved))
        return saved;
    const QRect room = screen.adjusted(0, title_bar_room, 0, 0);
    const QSize size = saved.size().boundedTo(room.size()).expandedTo(minimum);
    QRect fitted(QPoint(0, 0), size);
    fitted.moveCenter(room.center());
    // A screen smaller than the minimum: the top left corner, title bar included, stays on it.
    return fitted.translated(std::max(0, room.left() - fitted.left()), std::max(0, room.top() - fitted.top()));
}

WindowPlacement::WindowPlacement(QWidget *window, const QString &key) : QObject(window), window_(window), key_(key)
{
    restore();
    window_->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close)
        remember();
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::restore()
{
    QSettings state(remembered_state_file(), QSettings::IniFormat);
    state.beginGroup(key_);
    const QRect saved = state.value(QStringLiteral("geometry")).toRect();
    if (saved.isValid())
        window_->setGeometry(fit_on_screens(saved, free_screen_areas(), window_->minimumSize()));
    if (state.value(QStringLiteral("maximized"), false).toBool())
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void WindowPlacement::remember() const
{
    QSettings state(remembered_state_file(), QSettings::IniFormat);
    state.beginGroup(key_);
    // The size it has when not maximised, so that un-maximising after the next start gives it back.
    state.setValue(QStringLiteral("geometry"), window_->normalGeometry());
    state.setValue(QStringLiteral("maximized"), window_->isMaximized());
}

}  // namespace hemo
