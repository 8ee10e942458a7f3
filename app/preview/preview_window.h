#pragma once
// The print-preview window: shows the pages of one sheet (every 20 words make a sheet) in picture
// boxes painted from the pages' vector painting, scrolls them with two scroll bars or the wheel,
// zooms them, steps from sheet to sheet, and prints or exports every sheet.
//
// Page 2's meanings are looked up for all words on a worker thread; the PDF export composes
// its 300-dpi pages on another, only when asked for. Closing the window while either works
// stops it and waits for it.

#include "app/preview/meaning_composer.h"
#include "app/preview/pdf_export_job.h"
#include "app/preview/preview_session.h"
#include "copybook/print_request.h"
#include "copybook/sheet_pages.h"
#include "meaning/meaning_lookups.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QStatusBar;
class QToolBar;

namespace hemo {

class MeaningStatus;
class PictureBox;
class PreviewScrollBar;

// How 适合窗口 scales the pages: the whole page in the view, or the page as wide as the view.
enum class FitMode { whole_page, width };

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the preview of `request` (its words and options). `main_window` is disabled while this
    // window is open, which is modal to it and stays above it, and is enabled and made the active
    // window again when this window goes, however it is closed. `session` is what carries over to
    // the next opening; without one the window keeps its own.
    explicit PreviewWindow(PrintRequest request, QWidget *main_window = nullptr, PreviewSession *session = nullptr);
    ~PreviewWindow() override;

    const PrintRequest &request() const { return request_; }
    size_t sheet_count() const { return sheets_.size(); }
    // The sheet shown, from 0.
    size_t current_sheet() const { return sheet_; }
    void show_sheet(size_t sheet);
    // The pages of sheet `sheet` as they are painted now: page 1 (every page of a 笔顺 sheet),
    // its answer key when the kind has one, then page 2 when meanings are asked for.
    std::vector<PagePainting> sheet_pages(size_t sheet) const;
    // Whether page 2's lookups are still under way (page 2 shows the answers so far meanwhile).
    bool meanings_pending() const { return meaning_composer_.running(); }
    // Whether a PDF export is being composed.
    bool exporting() const { return export_job_.running(); }

    // Toolbar button `index` (see preview_icons.h) was clicked.
    void run_toolbar_button(int index);
    void set_fit_mode(FitMode mode);
    FitMode fit_mode() const { return fit_mode_; }
    // One wheel notch: -1 towards the user (down), +1 away from the user (up).
    void wheel_notch(int direction);
    // Opens at the designed size, shrunk to fit into `available` (a screen's area without its
    // panels) and centred there. Done at opening with the screen's area.
    void place_on_screen(const QRect &available);
    // The line along the bottom that tells what the window is doing or what went wrong.
    QStatusBar *status_line() const { return status_line_; }
    // Page 2's lookups as the status line tells them: progress, then failures and why.
    MeaningStatus *meaning_status() const { return meaning_status_; }
    // Asks the service again for the words whose lookup failed and paints page 2 anew (重新查询).
    void retry_meaning_lookups();

signals:
    // Page 1 of the sheet shown was painted at the current zoom and is on the screen.
    void page1_shown();
    // The meanings arrived and every sheet's page 2 shows them.
    void page2_shown();
    // A PDF export ended, well or not (the message says which).
    void export_finished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QToolBar *make_toolbar();
    void make_fit_menu(QToolBar *toolbar);
    void make_shortcuts();
    PictureBox *make_picture_box(const QString &name);
    PreviewScrollBar *make_scroll_bar(Qt::Orientation orientation, const QString &name);
    QStatusBar *make_status_line();
    QLabel *make_lookup_progress();
    void stay_above(QWidget *main_window);

    void prepare_preview();
    void set_sheet_pages();
    void show_sheet_state();
    PictureBox *box_for_page(size_t page);
    void place_picture_boxes();
    void place_lookup_progress();
    void layout_scroll_bars();
    void scroll_pages_vertically();
    void scroll_pages_horizontally();
    void zoom(bool enlarge);
    void fit_to_window();
    void go_to_end(bool last);
    // Scroll ranges that end where the last page ends, and bars shown only when something
    // scrolls; a position beyond the range is taken back.
    void update_scroll_ranges();
    QRect view_rect() const;
    void drop_far_pictures();

    void start_meaning_lookups();
    MeaningComposer::Callbacks meaning_callbacks(std::function<void(PreviewWindow &, int, int)> progress);
    void show_lookup_progress(int done, int total);
    void take_answer(size_t index, MeaningAnswer answer);
    void paint_meaning_answers();
    void show_meanings(std::vector<MeaningAnswer> answers);
    // How many of page 2's entries are offline ones, for the output's message; empty when none.
    QString offline_entries_note() const;

    // Printing and PDF export of every sheet, page 2 as it stands while the dictionary is slow.
    std::vector<PagePainting> pages_to_print(int index) const;
    void print(int index);
    void export_pdf(bool choose_path);

    PrintRequest request_;
    QPointer<QWidget> main_window_;
    PreviewSession own_session_;
    PreviewSession &session_;
    std::vector<SheetRequest> sheets_;  // every 20 words one sheet
    std::vector<std::string> all_words_;  // of every sheet, for page 2's lookups
    size_t sheet_ = 0;

    QToolBar *toolbar_ = nullptr;
    QLabel *sheet_label_ = nullptr;  // 第 n/m 张
    PreviewScrollBar *vertical_bar_ = nullptr;
    PreviewScrollBar *horizontal_bar_ = nullptr;
    PictureBox *picture_box1_ = nullptr;
    PictureBox *picture_box2_ = nullptr;
    PictureBox *answer_key_box_ = nullptr;  // between page 1 and page 2, when the kind has a key
    std::vector<PictureBox *> more_first_pages_;  // pages 2, 3, ... of a 笔顺 sheet
    std::vector<PictureBox *> shown_boxes_;       // the sheet's pages, top to bottom
    std::vector<QPoint> shown_bases_;  // where they stand with both scroll bars at their minimum
    QSize page_box_size_;
    FitMode fit_mode_ = FitMode::whole_page;
    bool centred_ = false;  // the pages stand in the middle: the whole-page fit, until a zoom
    QStatusBar *status_line_ = nullptr;
    QLabel *lookup_progress_ = nullptr;  // over page 2 while its meanings are looked up
    MeaningStatus *meaning_status_ = nullptr;
    std::vector<MeaningAnswer> meaning_answers_;  // of every word as they stand, for a retry
    bool page2_refresh_pending_ = false;          // page 2 is painted anew once answers stop coming
    // Wheel movement not yet amounting to a whole notch (high-resolution wheels, touchpads).
    int wheel_remainder_ = 0;

    // Declared last, destroyed first: their workers stop before the rest goes.
    MeaningComposer meaning_composer_;
    PdfExportJob export_job_;
};

}  // namespace hemo
