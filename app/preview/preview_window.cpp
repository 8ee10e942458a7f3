#include "app/preview/preview_window.h"

#include "app/preview/meaning_status.h"
#include "app/preview/picture_box.h"
#include "app/preview/preview_geometry.h"
#include "app/preview/preview_icons.h"
#include "app/preview/preview_scroll_bar.h"
#include "copybook/sheet_requests.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace hemo {
namespace {

constexpr double zoom_factor = 1.2;
constexpr int wheel_step = 120;  // one notch of an ordinary wheel
constexpr int page_gap = 30;     // between the picture boxes
constexpr int page_margin = 16;  // grey beside the pages: left of them, and past the last page's end
const QPoint picture_box_origin(page_margin, 64);
const QSize picture_box_start_size(964, 682);

}  // namespace

PreviewWindow::PreviewWindow(PrintRequest request, QWidget *main_window, PreviewSession *session)
    : request_(std::move(request)), main_window_(main_window), session_(session ? *session : own_session_)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印预览"));
    sheets_ = sheet_requests(request_.print_words, sheet_options(request_));
    if (sheets_.empty())
        sheets_.push_back(sheet_options(request_));
    for (const SheetRequest &sheet : sheets_)
        all_words_.insert(all_words_.end(), sheet.words.begin(), sheet.words.end());
    setAutoFillBackground(true);
    QPalette dark_grey = palette();
    dark_grey.setColor(QPalette::Window, QColor(96, 96, 96));
    setPalette(dark_grey);
    if (QScreen *shown_on = main_window_ ? main_window_->screen() : screen())
        place_on_screen(shown_on->availableGeometry());
    else
        resize(preview_designed_size);

    picture_box1_ = make_picture_box(QStringLiteral("图片框1"));
    picture_box2_ = make_picture_box(QStringLiteral("图片框2"));
    answer_key_box_ = make_picture_box(QStringLiteral("图片框_答案"));
    connect(picture_box1_, &PictureBox::painted, this, &PreviewWindow::page1_shown);
    // Page 1 is painted on a worker while the rest of the window is made.
    set_sheet_pages();
    picture_box1_->paint_ahead(picture_box_start_size, devicePixelRatioF());
    vertical_bar_ = make_scroll_bar(Qt::Vertical, QStringLiteral("纵向滚动条"));
    horizontal_bar_ = make_scroll_bar(Qt::Horizontal, QStringLiteral("横向滚动条"));
    toolbar_ = make_toolbar();
    status_line_ = make_status_line();
    lookup_progress_ = make_lookup_progress();
    make_shortcuts();

    if (main_window_)
        stay_above(main_window_);
    layout_scroll_bars();
    prepare_preview();
    if (request_.lookup_meanings)
        start_meaning_lookups();
}

PreviewWindow::~PreviewWindow()
{
    if (main_window_) {
        main_window_->setEnabled(true);
        main_window_->activateWindow();
    }
}

// Modal to the main window and transient for it, so the window manager keeps it above the main
// window. Not a child widget: the main window is disabled meanwhile, which would disable this too.
void PreviewWindow::stay_above(QWidget *main_window)
{
    main_window->setEnabled(false);
    // A dialog's window type is what makes window systems (X11's WM_TRANSIENT_FOR) honour the
    // owner; the buttons of an ordinary window stay.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    winId();  // the native window, to name its owner
    if (QWindow *owner = main_window->window()->windowHandle())
        windowHandle()->setTransientParent(owner);
}

void PreviewWindow::prepare_preview()
{
    if (!request_.lookup_meanings) {
        // Without page 2 the buttons for it go and the others close up.
        toolbar_->actions().at(1)->setVisible(false);
        toolbar_->actions().at(2)->setVisible(false);
    }
    for (QAction *action : toolbar_->actions()) {
        const int index = action->data().isValid() ? action->data().toInt() : -1;
        if (index == preview_previous_sheet_button || index == preview_next_sheet_button)
            action->setVisible(sheets_.size() > 1);
    }
    page_box_size_ = picture_box_start_size;
    show_sheet_state();
}

void PreviewWindow::show_sheet(size_t sheet)
{
    if (sheet >= sheets_.size() || sheet == sheet_)
        return;
    sheet_ = sheet;
    set_sheet_pages();
    show_sheet_state();
    vertical_bar_->set_position(1);
    horizontal_bar_->set_position(1);
    scroll_pages_vertically();
    scroll_pages_horizontally();
}

std::vector<PagePainting> PreviewWindow::sheet_pages(size_t sheet) const
{
    return sheet_vector_pages(sheets_.at(sheet));
}

// The box for the sheet's page `page`: page 1 (and a 笔顺 sheet's further pages), the key, page 2.
PictureBox *PreviewWindow::box_for_page(size_t page)
{
    const SheetRequest &sheet = sheets_[sheet_];
    const size_t pages = size_t(sheet_page_count(sheet));
    if (sheet.lookup_meanings && page + 1 == pages)
        return picture_box2_;
    if (sheet_kind_has_answer_key(sheet.options.kind) && page == 1)
        return answer_key_box_;
    if (page == 0)
        return picture_box1_;
    while (more_first_pages_.size() < page)
        more_first_pages_.push_back(make_picture_box(QStringLiteral("图片框1_%1").arg(more_first_pages_.size() + 2)));
    return more_first_pages_[page - 1];
}

// The boxes take the shown sheet's pages; boxes it does not need are hidden.
void PreviewWindow::set_sheet_pages()
{
    const std::vector<PagePainting> pages = sheet_pages(sheet_);
    std::vector<PictureBox *> boxes;
    for (size_t page = 0; page < pages.size(); ++page) {
        PictureBox *box = box_for_page(page);
        box->set_page(pages[page]);
        boxes.push_back(box);
    }
    for (PictureBox *box : shown_boxes_)
        if (std::find(boxes.begin(), boxes.end(), box) == boxes.end())
            box->hide();
    shown_boxes_ = std::move(boxes);
}

// The sheet's boxes shown at their places, the sheet counter and its buttons brought up to date.
void PreviewWindow::show_sheet_state()
{
    for (PictureBox *box : shown_boxes_)
        box->show();
    sheet_label_->setText(QStringLiteral("第 %1/%2 张").arg(sheet_ + 1).arg(sheets_.size()));
    for (QAction *action : toolbar_->actions()) {
        const int index = action->data().isValid() ? action->data().toInt() : -1;
        if (index == preview_previous_sheet_button)
            action->setEnabled(sheet_ > 0);
        if (index == preview_next_sheet_button)
            action->setEnabled(sheet_ + 1 < sheets_.size());
    }
    place_picture_boxes();
    update_scroll_ranges();
}

// Puts the boxes at their base, each page below the one before at page 1's size, and records
// the bases.
void PreviewWindow::place_picture_boxes()
{
    shown_bases_.clear();
    QPoint next = picture_box_origin;
    // The whole-page view stands in the middle of the room beside the vertical bar.
    if (centred_) {
        const int room = width() - (shown_boxes_.size() > 1 ? vertical_bar_->width() : 0);
        next.setX(std::max(page_margin, (room - page_box_size_.width()) / 2));
    }
    for (PictureBox *box : shown_boxes_) {
        shown_bases_.push_back(next);
        box->setGeometry(QRect(next, page_box_size_));
        next += QPoint(0, page_box_size_.height() + page_gap);
    }
    if (request_.lookup_meanings)
        place_lookup_progress();
}

// Centred near the foot of page 2, which shows below page 1 when the window opens: the offline
// entries shown meanwhile fill the page from the top.
void PreviewWindow::place_lookup_progress()
{
    lookup_progress_->adjustSize();
    const QSize size = lookup_progress_->size().boundedTo(picture_box2_->size());
    const QPoint corner((picture_box2_->width() - size.width()) / 2,
                        std::max(0, picture_box2_->height() - size.height() - 40));
    lookup_progress_->setGeometry(QRect(corner, size));
}

// The status line takes the bottom edge; the bars lay out in the area above it, the horizontal
// one ending where the vertical one begins when that shows.
void PreviewWindow::layout_scroll_bars()
{
    const int toolbar_height = toolbar_->height();
    const int bottom = height() - status_line_->height();
    status_line_->setGeometry(0, bottom, width(), status_line_->height());
    vertical_bar_->setGeometry(width() - vertical_bar_->width(), toolbar_height, vertical_bar_->width(),
                               bottom - toolbar_height);
    const int right = vertical_bar_->isVisibleTo(this) ? vertical_bar_->x() : width();
    horizontal_bar_->setGeometry(0, bottom - horizontal_bar_->height(), right, horizontal_bar_->height());
}

// Where the pages show: below the toolbar, above the status line, beside the bars that show.
QRect PreviewWindow::view_rect() const
{
    const int right = vertical_bar_->isVisibleTo(this) ? vertical_bar_->x() : width();
    const int bottom = horizontal_bar_->isVisibleTo(this) ? horizontal_bar_->y() : status_line_->y();
    return QRect(QPoint(0, toolbar_->height()), QPoint(right - 1, bottom - 1));
}

// The pages never scroll past the end of the last one: at the limit, its far edge plus the
// margin meets the edge of the view. A bar shows only when its direction has something to
// scroll; showing one narrows the view, which may make the other needed.
void PreviewWindow::update_scroll_ranges()
{
    if (shown_bases_.empty())
        return;
    const int last_bottom = shown_bases_.back().y() + page_box_size_.height() + page_margin;
    const int right_end = shown_bases_.front().x() + page_box_size_.width() + page_margin;
    const int full_right = width(), full_bottom = status_line_->y();
    bool vertical = last_bottom > full_bottom, horizontal = right_end > full_right;
    horizontal = right_end > full_right - (vertical ? vertical_bar_->width() : 0);
    vertical = last_bottom > full_bottom - (horizontal ? horizontal_bar_->height() : 0);
    vertical_bar_->setVisible(vertical);
    horizontal_bar_->setVisible(horizontal);
    layout_scroll_bars();
    const QRect view = view_rect();
    const int view_bottom = view.bottom() + 1, view_right = view.right() + 1;
    if (vertical_bar_->set_limit(scroll_limit(last_bottom, view_bottom), view_bottom - toolbar_->height()))
        scroll_pages_vertically();
    if (horizontal_bar_->set_limit(scroll_limit(right_end, view_right), view_right))
        scroll_pages_horizontally();
}

// At the bars' minimum, 1, every box stands at its base.
void PreviewWindow::scroll_pages_vertically()
{
    const int offset = 1 - vertical_bar_->position();
    for (size_t i = 0; i < shown_boxes_.size(); ++i)
        shown_boxes_[i]->move(shown_boxes_[i]->x(), shown_bases_[i].y() + offset);
    drop_far_pictures();
}

void PreviewWindow::scroll_pages_horizontally()
{
    const int offset = 1 - horizontal_bar_->position();
    for (size_t i = 0; i < shown_boxes_.size(); ++i)
        shown_boxes_[i]->move(shown_bases_[i].x() + offset, shown_boxes_[i]->y());
    drop_far_pictures();
}

// Pages more than a view's height away let go of their pictures; they are painted again when
// they come back. Memory then stays bounded by the pages near the view.
void PreviewWindow::drop_far_pictures()
{
    const QRect view = view_rect();
    const QRect near = view.adjusted(-view.width(), -view.height(), view.width(), view.height());
    for (PictureBox *box : shown_boxes_)
        if (!box->geometry().intersects(near))
            box->drop_cache();
}

// Sizes are truncated at every step and have no limit. The scroll bars stay where they are, so
// the boxes stand at their base until the next scroll.
void PreviewWindow::zoom(bool enlarge)
{
    const QSize size = page_box_size_;
    centred_ = false;
    page_box_size_ = enlarge ? QSize(int(size.width() * zoom_factor), int(size.height() * zoom_factor))
                             : QSize(int(size.width() / zoom_factor), int(size.height() / zoom_factor));
    place_picture_boxes();
    update_scroll_ranges();
}

void PreviewWindow::set_fit_mode(FitMode mode)
{
    fit_mode_ = mode;
    for (auto *menu : findChildren<QMenu *>(QStringLiteral("菜单_适合窗口")))
        for (QAction *choice : menu->actions())
            choice->setChecked((choice->text() == QStringLiteral("整页")) == (mode == FitMode::whole_page));
    fit_to_window();
}

// The whole page in the view, or the page as wide as the view, with the margin around it; like
// a zoom. A vertical bar takes room when the pages will scroll.
void PreviewWindow::fit_to_window()
{
    const int room_below = status_line_->y() - picture_box_origin.y() - page_margin;
    const int full_width = width() - 2 * page_margin;
    QSize size;
    if (fit_mode_ == FitMode::whole_page) {
        const bool scrolls = shown_boxes_.size() > 1;
        const int width_room = full_width - (scrolls ? vertical_bar_->width() : 0);
        size = page_size_for_width(std::max(1, std::min(width_room, int(qint64(room_below) * page_width / page_height))));
    } else {
        size = page_size_for_width(std::max(1, full_width));
        const int bottom = picture_box_origin.y() + int(shown_boxes_.size()) * (size.height() + page_gap) - page_gap;
        if (bottom + page_margin > status_line_->y())
            size = page_size_for_width(std::max(1, full_width - vertical_bar_->width()));
    }
    page_box_size_ = size;
    centred_ = fit_mode_ == FitMode::whole_page;
    place_picture_boxes();
    update_scroll_ranges();
}

// Home: the first sheet's top; End: the last sheet's end.
void PreviewWindow::go_to_end(bool last)
{
    show_sheet(last ? sheets_.size() - 1 : 0);
    vertical_bar_->set_position(last ? vertical_bar_->maximum() : 1);
    scroll_pages_vertically();
}

void PreviewWindow::run_toolbar_button(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2: print(index); break;
    case 3: export_pdf(false); break;
    case 4: zoom(false); break;
    case 5: zoom(true); break;
    case 6: close(); break;
    case preview_fit_button: fit_to_window(); break;
    case preview_save_as_button: export_pdf(true); break;
    case preview_previous_sheet_button:
        if (sheet_ > 0)
            show_sheet(sheet_ - 1);
        break;
    case preview_next_sheet_button: show_sheet(sheet_ + 1); break;
    default: break;
    }
}

// A notch towards the user moves the counter down by 100, a notch away moves it up by 98; the
// counter is the wheel's own and is independent of the bar, which a drag moves.
void PreviewWindow::wheel_notch(int direction)
{
    std::int32_t &counter = session_.wheel_counter;
    counter += 1;
    if (direction == -1) {
        counter += 99;
    } else {
        if (counter < -1)
            counter = 0;
        counter -= 99;
    }
    // Past the end of the last page there is only grey to see.
    counter = std::min(counter, std::int32_t(vertical_bar_->maximum()));
    vertical_bar_->set_position(counter);
    scroll_pages_vertically();
}

void PreviewWindow::wheelEvent(QWheelEvent *event)
{
    // Whole notches only: fine-grained wheels and touchpads report fractions of one, a fast
    // spin several at once; each notch moves the pages in the direction of the wheel.
    wheel_remainder_ += event->angleDelta().y();
    for (; wheel_remainder_ <= -wheel_step; wheel_remainder_ += wheel_step)
        wheel_notch(-1);
    for (; wheel_remainder_ >= wheel_step; wheel_remainder_ -= wheel_step)
        wheel_notch(1);
    event->accept();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    toolbar_->resize(width(), toolbar_->height());
    layout_scroll_bars();
    update_scroll_ranges();
    QWidget::resizeEvent(event);
}

void PreviewWindow::moveEvent(QMoveEvent *event)
{
    layout_scroll_bars();
    QWidget::moveEvent(event);
}

}  // namespace hemo
