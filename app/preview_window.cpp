#include "app/preview_window.h"

#include "app/meaning_status.h"
#include "app/page_output.h"
#include "app/picture_box.h"
#include "app/preview_geometry.h"
#include "app/preview_icons.h"
#include "app/preview_scroll_bar.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "copybook/stroke_order_page.h"
#include "meaning/lookup_summary.h"
#include "meaning/meaning_page.h"
#include "meaning/meaning_source.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>

namespace hemo {
namespace {

constexpr double zoom_factor = 1.2;
constexpr int wheel_step = 120;  // one notch of an ordinary wheel
constexpr int page_gap = 30;     // between the two picture boxes
constexpr int page_margin = 16;  // grey beside the pages: left of them, and past the last page's end
const QPoint picture_box_origin(page_margin, 64);
const QSize picture_box_start_size(964, 682);
const QSize designed_size(1055, 910);

QString dropped_words_message(size_t dropped)
{
    return QStringLiteral("只生成了前%1个字词，另有%2个字词没有生成；命令行工具 hemo-sheets 可生成全部字词。")
        .arg(copybook_word_limit)
        .arg(dropped);
}

// The words page 2 looks up: those on page 1.
std::vector<std::string> page_words(const std::vector<std::string> &print_words)
{
    return {print_words.begin(), print_words.begin() + std::ptrdiff_t(std::min(print_words.size(), copybook_word_limit))};
}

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

PreviewWindow::PreviewWindow(PrintRequest request, QWidget *main_window, PreviewSession *session)
    : request_(std::move(request)), main_window_(main_window), session_(session ? *session : own_session_)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the first 20 words fit on the page, and only one page of a 笔顺 sheet is shown; the
    // caption says so before drawing starts.
    setWindowTitle(preview_caption());
    setAutoFillBackground(true);
    QPalette dark_grey = palette();
    dark_grey.setColor(QPalette::Window, QColor(96, 96, 96));
    setPalette(dark_grey);
    if (QScreen *shown_on = main_window_ ? main_window_->screen() : screen())
        place_on_screen(shown_on->availableGeometry());
    else
        resize(designed_size);

    picture_box1_ = make_picture_box(QStringLiteral("图片框1"));
    picture_box2_ = make_picture_box(QStringLiteral("图片框2"));
    answer_key_box_ = make_picture_box(QStringLiteral("图片框_答案"));
    vertical_bar_ = make_scroll_bar(Qt::Vertical, QStringLiteral("纵向滚动条"));
    horizontal_bar_ = make_scroll_bar(Qt::Horizontal, QStringLiteral("横向滚动条"));
    toolbar_ = make_toolbar();
    status_line_ = make_status_line();
    if (request_.print_words.size() > copybook_word_limit)
        status_line_->showMessage(dropped_words_message(request_.print_words.size() - copybook_word_limit));
    lookup_progress_ = new QLabel(picture_box2_);
    lookup_progress_->setObjectName(QStringLiteral("标签_查询进度"));
    lookup_progress_->setAlignment(Qt::AlignCenter);
    // A white card of its own, so the text does not run across the lines of the frames below it.
    lookup_progress_->setStyleSheet(QStringLiteral(
        "font-size: 24px; color: #333333; background: white; border: 1px solid #999999; padding: 8px 16px;"));
    lookup_progress_->hide();

    if (main_window_)
        main_window_->setEnabled(false);
    layout_scroll_bars();
    prepare_preview();
    start_composition();
}

PreviewWindow::~PreviewWindow()
{
    if (main_window_) {
        main_window_->setEnabled(true);
        main_window_->activateWindow();
    }
}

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
    for (const int index : preview_button_order)
        toolbar->addAction(preview_button_icon(index), preview_button_caption(index))->setData(index);
    connect(toolbar, &QToolBar::actionTriggered, this,
            [this](QAction *action) { run_toolbar_button(action->data().toInt()); });
    toolbar->setGeometry(0, 0, width(), toolbar->sizeHint().height());
    return toolbar;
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

void PreviewWindow::place_on_screen(const QRect &available)
{
    // Once shown, the window manager's real frame is known.
    const QRect frame = frameGeometry(), client = geometry();
    const QMargins margins = frame == client ? assumed_window_frame
                                             : QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                                        frame.right() - client.right(), frame.bottom() - client.bottom());
    setGeometry(window_geometry_on_screen(designed_size, margins, available));
}

PictureBox *PreviewWindow::make_picture_box(const QString &name)
{
    auto *box = new PictureBox(this);
    box->setObjectName(name);
    box->hide();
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

void PreviewWindow::prepare_preview()
{
    if (!request_.lookup_meanings) {
        // Without page 2 the buttons for it go and the others close up.
        toolbar_->actions().at(1)->setVisible(false);
        toolbar_->actions().at(2)->setVisible(false);
    }
    picture_box1_->resize(picture_box_start_size);
    picture_box1_->show();
    if (has_answer_key())
        answer_key_box_->show();
    if (request_.lookup_meanings) {
        // Until the meanings are laid out, page 2 is its empty background.
        page2_picture_ = meaning_page_background();
        picture_box2_->set_picture(page2_picture_);
        picture_box2_->show();
    }
    place_picture_boxes();
    update_scroll_ranges();
}

// Puts the boxes at their base, page 2 below page 1 at the same size, and records the base.
void PreviewWindow::place_picture_boxes()
{
    picture_box1_->move(picture_box_origin);
    picture_box1_base_ = picture_box_origin;
    // Each further page goes below the one before, at page 1's size: the answer key, then page 2.
    QPoint next = picture_box_origin + QPoint(0, picture_box1_->height() + page_gap);
    if (has_answer_key()) {
        answer_key_box_base_ = next;
        answer_key_box_->setGeometry(QRect(answer_key_box_base_, picture_box1_->size()));
        next += QPoint(0, picture_box1_->height() + page_gap);
    }
    if (request_.lookup_meanings) {
        picture_box2_base_ = next;
        picture_box2_->setGeometry(QRect(picture_box2_base_, picture_box1_->size()));
        place_lookup_progress();
    }
}

// Centred near the top of page 2, which shows below page 1 when the window opens.
void PreviewWindow::place_lookup_progress()
{
    lookup_progress_->adjustSize();
    const QSize size = lookup_progress_->size().boundedTo(picture_box2_->size());
    const QPoint corner((picture_box2_->width() - size.width()) / 2, std::min(40, picture_box2_->height() - size.height()));
    lookup_progress_->setGeometry(QRect(corner, size));
}

// The status line takes the bottom edge; the bars lay out in the area above it.
void PreviewWindow::layout_scroll_bars()
{
    const int toolbar_height = toolbar_->height();
    const int bottom = height() - status_line_->height();
    status_line_->setGeometry(0, bottom, width(), status_line_->height());
    vertical_bar_->setGeometry(width() - vertical_bar_->width(), toolbar_height, vertical_bar_->width(),
                               bottom - toolbar_height);
    horizontal_bar_->setGeometry(0, bottom - horizontal_bar_->height(), width() - vertical_bar_->width(),
                                 horizontal_bar_->height());
}

// The pages never scroll past the end of the last one: at the limit, its far edge plus the
// margin meets the edge of the view.
void PreviewWindow::update_scroll_ranges()
{
    const QPoint last_base = request_.lookup_meanings ? picture_box2_base_
                             : has_answer_key()       ? answer_key_box_base_
                                                      : picture_box1_base_;
    const int last_bottom = last_base.y() + picture_box1_->height();
    const int right = picture_box1_base_.x() + picture_box1_->width();
    const int view_bottom = horizontal_bar_->y(), view_right = vertical_bar_->x();
    if (vertical_bar_->set_limit(scroll_limit(last_bottom + page_margin, view_bottom), view_bottom - toolbar_->height()))
        scroll_pages_vertically();
    if (horizontal_bar_->set_limit(scroll_limit(right + page_margin, view_right), view_right))
        scroll_pages_horizontally();
}

// At the bars' minimum, 1, every box stands at its base.
void PreviewWindow::scroll_pages_vertically()
{
    const int offset = 1 - vertical_bar_->position();
    picture_box1_->move(picture_box1_->x(), picture_box1_base_.y() + offset);
    if (has_answer_key())
        answer_key_box_->move(answer_key_box_->x(), answer_key_box_base_.y() + offset);
    if (request_.lookup_meanings)
        picture_box2_->move(picture_box2_->x(), picture_box2_base_.y() + offset);
}

void PreviewWindow::scroll_pages_horizontally()
{
    const int offset = 1 - horizontal_bar_->position();
    picture_box1_->move(picture_box1_base_.x() + offset, picture_box1_->y());
    if (has_answer_key())
        answer_key_box_->move(answer_key_box_base_.x() + offset, answer_key_box_->y());
    if (request_.lookup_meanings)
        picture_box2_->move(picture_box2_base_.x() + offset, picture_box2_->y());
}

// Sizes are truncated at every step and have no limit. The scroll bars stay where they are, so
// the boxes stand at their base until the next scroll.
void PreviewWindow::zoom(bool enlarge)
{
    const QSize size = picture_box1_->size();
    picture_box1_->resize(enlarge ? QSize(int(size.width() * zoom_factor), int(size.height() * zoom_factor))
                                  : QSize(int(size.width() / zoom_factor), int(size.height() / zoom_factor)));
    place_picture_boxes();
    update_scroll_ranges();
}

// The page as wide as the view leaves room for, with the margin on both sides; like a zoom.
void PreviewWindow::fit_to_window()
{
    picture_box1_->resize(page_size_for_width(std::max(1, vertical_bar_->x() - 2 * page_margin)));
    place_picture_boxes();
    update_scroll_ranges();
}

void PreviewWindow::run_toolbar_button(int index)
{
    switch (index) {
    case 0: print(page_paintings(true, false), false); break;
    case 1: print(page_paintings(false, true), true); break;
    case 2: print(page_paintings(true, request_.lookup_meanings), request_.lookup_meanings); break;
    case 3: export_pdf(); break;
    case 4: zoom(false); break;
    case 5: zoom(true); break;
    case 6: close(); break;
    case preview_fit_button: fit_to_window(); break;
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

QString PreviewWindow::preview_caption() const
{
    if (request_.print_words.size() > copybook_word_limit)
        return QStringLiteral("打印预览  --  只生成前20个字词！");
    if (request_.kind == SheetKind::strokes && stroke_order_page_count(copybook_input(false)) > 1)
        return QStringLiteral("打印预览  --  笔顺只生成第1页！");
    return QStringLiteral("打印预览");
}

CopybookInput PreviewWindow::copybook_input(bool answer_key) const
{
    CopybookInput input{request_.print_words, request_.tracing, request_.show_pinyin};
    input.kind = request_.kind;
    input.answer_key = answer_key;
    input.tracing_copies = request_.tracing_copies;
    input.hollow = request_.hollow;
    input.count_cells = request_.count_cells;
    input.pinyin_per_character = request_.pinyin_per_character;
    return input;
}

// Page 1 and, for the kinds that have one, its answer key: the two belong together.
std::vector<QImage> PreviewWindow::page1_with_key() const
{
    std::vector<QImage> pages{page1_picture_};
    if (has_answer_key())
        pages.push_back(answer_key_picture_);
    return pages;
}

void PreviewWindow::start_composition()
{
    composer_.start(copybook_input(false), this, [this](ComposedPage page) { show_composed_page(std::move(page)); });
    if (has_answer_key()) {
        key_composer_.start(copybook_input(true), this, [this](ComposedPage page) {
            answer_key_picture_ = std::move(page.picture);
            answer_key_box_->set_picture(answer_key_picture_);
        });
    }
    if (request_.lookup_meanings)
        start_meaning_lookups();
}

void PreviewWindow::start_meaning_lookups()
{
    const MeaningOptions options = session_.meanings ? *session_.meanings : MeaningOptions{};
    std::vector<std::string> words = page_words(request_.print_words);
    show_lookup_progress(0, int(words.size()));
    meaning_composer_.start(
        std::move(words), options, this, [this](int done, int total) { show_lookup_progress(done, total); },
        [this](ComposedMeaningPage page) { show_meaning_page(std::move(page)); });
}

// Only the words whose lookup failed are asked again; page 2 is composed anew when they are done.
void PreviewWindow::retry_meaning_lookups()
{
    if (meanings_pending() || meaning_answers_.empty())
        return;
    const MeaningOptions options = session_.meanings ? *session_.meanings : MeaningOptions{};
    const auto again = std::count_if(meaning_answers_.begin(), meaning_answers_.end(),
                                     [](const MeaningAnswer &a) { return !a.found && worth_retrying(a.outcome); });
    meaning_status_->show_progress(0, int(again));
    meaning_composer_.retry(
        page_words(request_.print_words), meaning_answers_, options, this,
        [this](int done, int total) { meaning_status_->show_progress(done, total); },
        [this](ComposedMeaningPage page) { show_meaning_page(std::move(page)); });
}

void PreviewWindow::show_composed_page(ComposedPage page)
{
    page1_picture_ = std::move(page.picture);
    picture_box1_->set_picture(page1_picture_);
    Q_EMIT page1_shown();
}

void PreviewWindow::show_lookup_progress(int done, int total)
{
    if (!meanings_pending() && done > 0)
        return;  // a late report after the page came
    lookup_progress_->setText(QStringLiteral("正在查询字词意思… %1/%2").arg(done).arg(total));
    place_lookup_progress();
    lookup_progress_->show();
    meaning_status_->show_progress(done, total);
}

// Page 2 is shown; how many words have no meaning and why goes on the status line.
void PreviewWindow::show_meaning_page(ComposedMeaningPage page)
{
    lookup_progress_->hide();
    page2_picture_ = std::move(page.picture);
    page2_texts_ = page.texts;
    picture_box2_->set_picture(page2_picture_);
    meaning_status_->show_result(lookup_summary(page.answers), some_worth_retrying(page.answers));
    meaning_answers_ = std::move(page.answers);
    Q_EMIT page2_shown();
}

std::vector<QImage> PreviewWindow::both_pages() const
{
    std::vector<QImage> pages = page1_with_key();
    if (request_.lookup_meanings)
        pages.push_back(page2_picture_);
    return pages;
}

// The pages shown, as the vector paintings a printer takes: page 1 (with its answer key), page 2.
std::vector<PagePainting> PreviewWindow::page_paintings(bool with_page1, bool with_page2) const
{
    SheetRequest sheet{request_.print_words, request_.tracing, request_.show_pinyin, with_page2};
    sheet.kind = request_.kind;
    sheet.tracing_copies = request_.tracing_copies;
    sheet.hollow = request_.hollow;
    sheet.count_cells = request_.count_cells;
    sheet.pinyin_per_character = request_.pinyin_per_character;
    sheet.paint_meaning_texts = [texts = page2_texts_](QPainter &painter) {
        paint_meaning_texts(painter, texts.meanings_left, texts.meanings_right);
    };
    const std::vector<PagePainting> all = sheet_vector_pages(sheet);
    std::vector<PagePainting> pages;
    // Only the first page of a 笔顺 sheet is shown, and so printed.
    if (with_page1)
        pages.assign(all.begin(), all.begin() + std::min<std::ptrdiff_t>(has_answer_key() ? 2 : 1, std::ssize(all)));
    if (with_page2 && !all.empty())
        pages.push_back(all.back());
    return pages;
}

void PreviewWindow::print(const std::vector<PagePainting> &pages, bool with_page2)
{
    if (!session_.output)
        return;
    if (composing() || (with_page2 && meanings_pending()))
        session_.output->report_pages_not_ready();
    else
        session_.output->print_pages(pages, this);
}

void PreviewWindow::export_pdf()
{
    if (!session_.output)
        return;
    if (composing() || meanings_pending())
        session_.output->report_pages_not_ready();
    else
        session_.output->export_pdf(both_pages(), request_.export_name);
}

}  // namespace hemo
