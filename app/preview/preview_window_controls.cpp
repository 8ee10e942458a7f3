// The print preview's controls: toolbar, keys, status line, picture boxes and scroll bars.

#include "app/preview/meaning_status.h"
#include "app/preview/picture_box.h"
#include "app/preview/preview_geometry.h"
#include "app/preview/preview_icons.h"
#include "app/preview/preview_scroll_bar.h"
#include "app/preview/preview_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace hemo {
namespace {

// The application's palette with every colour set explicitly: a palette equal to the
// application's would otherwise still take the colours of the window around it.
QPalette theme_palette()
{
    QPalette theme = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            theme.setColor(g, r, theme.color(g, r));
        }
    }
    return theme;
}

}  // namespace

QToolBar *PreviewWindow::make_toolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("工具条"));
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setMovable(false);
    // Thin margins: buttons with captions then fit above the first page, which starts at y 64.
    toolbar->layout()->setContentsMargins(2, 2, 2, 2);
    toolbar->setAutoFillBackground(true);  // the pages scroll underneath it
    for (const int index : preview_button_order) {
        if (index == preview_previous_sheet_button) {
            sheet_label_ = new QLabel(toolbar);
            sheet_label_->setObjectName(QStringLiteral("标签_张数"));
            sheet_label_->setToolTip(QStringLiteral("每 20 个字词一张"));
            sheet_label_->setContentsMargins(8, 0, 4, 0);
            toolbar->addWidget(sheet_label_)->setVisible(sheets_.size() > 1);
        }
        QAction *action = toolbar->addAction(preview_button_icon(index), preview_button_caption(index));
        action->setData(index);
        action->setToolTip(preview_button_tip(index));
    }
    make_fit_menu(toolbar);
    connect(toolbar, &QToolBar::actionTriggered, this, [this](QAction *action) {
        if (action->data().isValid())
            run_toolbar_button(action->data().toInt());
    });
    toolbar->setGeometry(0, 0, width(), toolbar->sizeHint().height());
    return toolbar;
}

// 适合窗口 fits in the mode chosen from its menu: the whole page, or the page's width.
void PreviewWindow::make_fit_menu(QToolBar *toolbar)
{
    QAction *fit = nullptr;
    for (QAction *action : toolbar->actions())
        if (action->data().toInt() == preview_fit_button && action->data().isValid())
            fit = action;
    auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(fit));
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("菜单_适合窗口"));
    auto *modes = new QActionGroup(menu);
    for (const auto &[caption, mode] : {std::pair{QStringLiteral("整页"), FitMode::whole_page},
                                        std::pair{QStringLiteral("适合宽度"), FitMode::width}}) {
        QAction *choice = menu->addAction(caption);
        choice->setCheckable(true);
        choice->setChecked(mode == fit_mode_);
        modes->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, mode] { set_fit_mode(mode); });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

void PreviewWindow::make_shortcuts()
{
    const auto bind = [this](const QList<QKeySequence> &keys, std::function<void()> run) {
        for (const QKeySequence &key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, run);
    };
    const auto button = [this](int index) { return [this, index] { run_toolbar_button(index); }; };
    bind({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}, button(6));
    // Everything there is to print: page 1s, keys and, when asked for, page 2s.
    bind({QKeySequence(Qt::CTRL | Qt::Key_P)}, button(request_.lookup_meanings ? 2 : 0));
    bind({QKeySequence(Qt::CTRL | Qt::Key_S)}, button(3));
    bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, button(preview_save_as_button));
    // One shortcut a key: two for the same key would be ambiguous and neither would fire.
    bind({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, button(5));
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, button(4));
    bind({QKeySequence(Qt::Key_Home)}, [this] { go_to_end(false); });
    bind({QKeySequence(Qt::Key_End)}, [this] { go_to_end(true); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, button(preview_previous_sheet_button));
    bind({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, button(preview_next_sheet_button));
}

QStatusBar *PreviewWindow::make_status_line()
{
    auto *line = new QStatusBar(this);
    line->setObjectName(QStringLiteral("状态栏"));
    line->setAutoFillBackground(true);  // the pages scroll underneath it
    // The theme's colours, not the dark grey around the pages: its text must be readable.
    line->setPalette(theme_palette());
    meaning_status_ = new MeaningStatus(line);
    line->addPermanentWidget(meaning_status_);
    connect(meaning_status_, &MeaningStatus::retry_requested, this, &PreviewWindow::retry_meaning_lookups);
    line->resize(width(), line->sizeHint().height());
    return line;
}

QLabel *PreviewWindow::make_lookup_progress()
{
    auto *label = new QLabel(picture_box2_);
    label->setObjectName(QStringLiteral("标签_查询进度"));
    label->setAlignment(Qt::AlignCenter);
    // A white card of its own, so the text does not run across the lines of the frames below it.
    label->setStyleSheet(QStringLiteral(
        "font-size: 24px; color: #333333; background: white; border: 1px solid #999999; padding: 8px 16px;"));
    label->hide();
    return label;
}

void PreviewWindow::place_on_screen(const QRect &available)
{
    // Once shown, the window manager's real frame is known.
    const QRect frame = frameGeometry(), client = geometry();
    const QMargins margins = frame == client ? assumed_window_frame
                                             : QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                                        frame.right() - client.right(), frame.bottom() - client.bottom());
    setGeometry(window_geometry_on_screen(preview_designed_size, margins, available));
}

PictureBox *PreviewWindow::make_picture_box(const QString &name)
{
    auto *box = new PictureBox(this);
    box->setObjectName(name);
    box->hide();
    if (vertical_bar_)  // a box made later goes under the bars, the toolbar and the status line too
        box->stackUnder(vertical_bar_);
    return box;
}

PreviewScrollBar *PreviewWindow::make_scroll_bar(Qt::Orientation orientation, const QString &name)
{
    auto *bar = new PreviewScrollBar(orientation, this);
    bar->setObjectName(name);
    connect(bar, &PreviewScrollBar::position_changed, this,
            orientation == Qt::Vertical ? &PreviewWindow::scroll_pages_vertically
                                        : &PreviewWindow::scroll_pages_horizontally);
    return bar;
}

}  // namespace hemo
