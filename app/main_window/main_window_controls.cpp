// The controls of the main window, one small builder each. Positions are the design's, in the
// parent's coordinates (for the tab pages: the tab control's, see TabPageGeometry), at the
// designed size, which is the window's smallest; a larger window gives its room to the list.

#include "app/main_window/app_icons.h"
#include "app/main_window/follow_growth.h"
#include "app/main_window/main_window.h"
#include "app/main_window/print_text_box.h"
#include "app/main_window/remembered_choice.h"
#include "app/main_window/tab_page_geometry.h"
#include "app/main_window/word_list_filter.h"
#include "app/main_window/word_list_filter_bar.h"
#include "app/main_window/word_list_source.h"
#include "dictation/local_voice.h"
#include "wordlist/word_list_model.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace hemo {
namespace {

constexpr QSize designed_tabs_size(808, 576);
constexpr QSize designed_group_size(792, 144);
constexpr QSize designed_list_size(792, 258);
constexpr Qt::Edges widens = Qt::RightEdge;
constexpr Qt::Edges grows = Qt::RightEdge | Qt::BottomEdge;
constexpr Qt::Edges moves_down_and_widens = Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge;
constexpr Qt::Edges keeps_right = Qt::LeftEdge | Qt::RightEdge;

QFont font_of_pixel_size(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

// A toolbar action with its key, named in its tooltip ("打印预览 (Ctrl+P)"), and a button that
// Tab reaches and Space presses, as every other control.
QAction *add_keyed_action(QToolBar *toolbar, const QIcon &icon, const QString &caption, const QKeySequence &key)
{
    QAction *action = toolbar->addAction(icon, caption);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
    toolbar->widgetForAction(action)->setFocusPolicy(Qt::StrongFocus);
    return action;
}

}  // namespace

QTabWidget *MainWindow::make_tabs()
{
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("高级选择夹1"));
    (new FollowGrowth(this, designed_size))->place(tabs, QRect(QPoint(8, 8), designed_tabs_size), grows);
    tabs->tabBar()->setFont(font_of_pixel_size(12));
    tab_geometry_ = new TabPageGeometry(tabs, designed_tabs_size);
    auto *copybook = new QWidget;
    auto *dictation = new QWidget;
    auto *strokes = new QWidget;
    tabs->addTab(copybook, QStringLiteral("字帖"));
    tabs->addTab(dictation, QStringLiteral("听写"));
    tabs->addTab(strokes, QStringLiteral("笔顺"));
    make_copybook_page(copybook);
    make_dictation_page(dictation);
    make_stroke_order_page(strokes);
    tabs->setCurrentIndex(0);
    return tabs;
}

void MainWindow::make_copybook_page(QWidget *page)
{
    // In this order Tab goes through them top to bottom: the filter bar above the list.
    make_filter_bar(page);
    word_list_ = make_word_list(page);
    print_text_ = make_print_text(page);
    make_options_group(page);
}

QTreeView *MainWindow::make_word_list(QWidget *page)
{
    auto *view = new QTreeView(page);
    view->setObjectName(QStringLiteral("超级列表框1"));
    // Below the filter bar; the list ends where the design has it end.
    tab_geometry_->place(view, QRect(8, 62, 792, 258), grows);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);  // keeps a list of 100,000 rows quick to lay out
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows at once go to the edit box with Enter.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(filter_);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    for (int column = 0; column < model_->columnCount(); ++column)
        view->header()->resizeSection(column, WordListModel::column_width(column));
    // The words column takes the width the list gains.
    (new FollowGrowth(view, designed_list_size))->on_resize([view](QSize growth) {
        const int words = WordListModel::word_column;
        view->header()->resizeSection(words, WordListModel::column_width(words) + growth.width());
    });
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    return view;
}

QWidget *MainWindow::make_filter_bar(QWidget *page)
{
    auto *bar = new WordListFilterBar(filter_, page);
    bar->setObjectName(QStringLiteral("筛选条1"));
    tab_geometry_->place(bar, QRect(8, 32, 792, 26), widens);
    connect(bar, &WordListFilterBar::add_lesson_requested, this, &MainWindow::add_lesson_words);
    return bar;
}

PrintTextBox *MainWindow::make_print_text(QWidget *page)
{
    auto *edit = new PrintTextBox(page);
    edit->setObjectName(QStringLiteral("编辑框_预打印文本"));
    tab_geometry_->place(edit, QRect(8, 328, 792, 96), moves_down_and_widens);
    edit->setFont(font_of_pixel_size(19));
    // Tab moves on to the next control, as in every form; a tab is no separator of words.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = edit->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    // Without focus the selection is not shown.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    edit->setPalette(palette);
    return edit;
}

QGroupBox *MainWindow::make_options_group(QWidget *page)
{
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("分组框1"));
    tab_geometry_->place(group, QRect(8, 424, 792, 144), moves_down_and_widens);
    group_growth_ = new FollowGrowth(group, designed_group_size);
    make_toolbar(group, settings_.dictation_available(local_voice_available()));
    tracing_box_ = make_check_box(group, QStringLiteral("选择框_描字"), QStringLiteral("描字"), QRect(8, 88, 48, 24));
    pinyin_box_ = make_check_box(group, QStringLiteral("选择框_显示拼音"), QStringLiteral("显示拼音"),
                                 QRect(80, 88, 80, 24));
    per_character_box_ = make_check_box(group, QStringLiteral("选择框_拼音逐字对齐"),
                                        QStringLiteral("拼音逐字对齐"), QRect(176, 88, 112, 24));
    remember_choice(per_character_box_, QStringLiteral("options/pinyin_per_character"), false);
    meanings_box_ = make_check_box(group, QStringLiteral("选择框_查询字词意思双面打印"),
                                   QStringLiteral("查询字词意思双面打印"), QRect(8, 112, 144, 24));
    sheet_kind_controls_ = new SheetKindControls(group);
    make_hidden_print_button(group);
    make_own_lessons_button(group);
    return group;
}

QToolBar *MainWindow::make_toolbar(QWidget *group, bool show_dictation)
{
    auto *toolbar = new QToolBar(group);
    toolbar->setObjectName(QStringLiteral("工具条1"));
    toolbar->setGeometry(8, 8, 550, 72);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(48, 48));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction *preview = add_keyed_action(toolbar, print_preview_icon(), QStringLiteral("打印预览"),
                                        QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(preview, &QAction::triggered, this, &MainWindow::start_print_preview);
    QAction *dictation = add_keyed_action(toolbar, dictation_icon(), QStringLiteral("听写字词"),
                                          QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(dictation, &QAction::triggered, this, &MainWindow::request_dictation);
    // Shown whenever there is a voice to speak with, unless the deployment turns it off.
    dictation->setVisible(show_dictation);
    dictation_action_ = dictation;
    QAction *phones = add_keyed_action(toolbar, phones_icon(), QStringLiteral("在手机上用…"),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    connect(phones, &QAction::triggered, this, &MainWindow::show_phone_server);
    return toolbar;
}

QCheckBox *MainWindow::make_check_box(QWidget *group, const QString &name, const QString &caption, const QRect &rect)
{
    auto *box = new QCheckBox(caption, group);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setChecked(true);
    return box;
}

QAbstractButton *MainWindow::make_hidden_print_button(QWidget *group)
{
    auto *button = new QPushButton(QStringLiteral("打印预览"), group);
    button->setObjectName(QStringLiteral("按钮_打印预览"));
    group_growth_->place(button, QRect(704, 96, 80, 32), keeps_right);
    button->hide();
    connect(button, &QPushButton::clicked, this, &MainWindow::start_print_preview);
    return button;
}

void MainWindow::attach_word_list_source()
{
    QPushButton *open = word_list_source_->attach(word_list_, findChild<QGroupBox *>(QStringLiteral("分组框1")));
    group_growth_->place(open, open->geometry(), keeps_right);
}

}  // namespace hemo
