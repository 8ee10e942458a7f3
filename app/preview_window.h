#pragma once
// The print-preview window: shows the composed pages scaled in two picture boxes, scrolls them
// with two scroll bars or the wheel, zooms them, and offers printing and PDF export.
//
// Page 1 is composed on a worker thread (PageComposer); closing the window while it works stops
// it before its next word and waits for it.

#include "app/meaning_composer.h"
#include "app/page_composer.h"
#include "app/preview_session.h"
#include "copybook/copybook_page.h"
#include "copybook/print_request.h"
#include "output/page_painting.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStatusBar;
class QToolBar;

namespace hemo {

class MeaningStatus;
class PictureBox;
class PreviewScrollBar;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the preview of `request` (its words and three options) and starts composing page 1.
    // `main_window` is disabled while this window is open, and enabled and made the active
    // window again when this window goes, however it is closed. `session` is what carries over
    // to the next opening; without one the window keeps its own.
    explicit PreviewWindow(PrintRequest request, QWidget *main_window = nullptr, PreviewSession *session = nullptr);
    ~PreviewWindow() override;

    const PrintRequest &request() const { return request_; }
    const QImage &page1_picture() const { return page1_picture_; }
    const QImage &page2_picture() const { return page2_picture_; }
    // The answer key after page 1, for the kinds that have one; null otherwise.
    const QImage &answer_key_picture() const { return answer_key_picture_; }
    // Whether page 1 (or its answer key) is still being composed.
    bool composing() const { return composer_.running() || key_composer_.running(); }
    // Whether page 2's lookups or its composition are still under way.
    bool meanings_pending() const { return meaning_composer_.running(); }

    // Toolbar button `index` (0 to 7, see preview_icons.h) was clicked.
    void run_toolbar_button(int index);
    // One wheel notch: -1 towards the user (down), +1 away from the user (up).
    void wheel_notch(int direction);
    // Opens at the designed size, shrunk to fit into `available` (a screen's area without its
    // panels) and centred there. Done at opening with the screen's area.
    void place_on_screen(const QRect &available);
    // The line along the bottom that tells what the window is doing or what it left out.
    QStatusBar *status_line() const { return status_line_; }
    // Page 2's lookups as the status line tells them: progress, then failures and why.
    MeaningStatus *meaning_status() const { return meaning_status_; }
    // Asks the service again for the words whose lookup failed and composes page 2 anew (重新查询).
    void retry_meaning_lookups();

signals:
    // Page 1 is composed and shown in the first picture box.
    void page1_shown();
    // Page 2 is composed from the looked-up meanings and shown in the second picture box.
    void page2_shown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QToolBar *make_toolbar();
    PictureBox *make_picture_box(const QString &name);
    PreviewScrollBar *make_scroll_bar(Qt::Orientation orientation, const QString &name);
    QStatusBar *make_status_line();

    void prepare_preview();
    void place_picture_boxes();
    void place_lookup_progress();
    void layout_scroll_bars();
    void scroll_pages_vertically();
    void scroll_pages_horizontally();
    void zoom(bool enlarge);
    void fit_to_window();
    // Scroll ranges that end where the last page ends; a position beyond them is taken back.
    void update_scroll_ranges();

    void start_composition();
    void start_meaning_lookups();
    void show_composed_page(ComposedPage page);
    bool has_answer_key() const { return sheet_kind_has_answer_key(request_.kind); }
    CopybookInput copybook_input(bool answer_key) const;
    QString preview_caption() const;
    std::vector<QImage> page1_with_key() const;
    void show_lookup_progress(int done, int total);
    void show_meaning_page(ComposedMeaningPage page);

    // Printing and PDF export of the pages as they are; refused while a page they take is composed.
    std::vector<QImage> both_pages() const;
    std::vector<PagePainting> page_paintings(bool with_page1, bool with_page2) const;
    void print(const std::vector<PagePainting> &pages, bool with_page2);
    void export_pdf();

    PrintRequest request_;
    QPointer<QWidget> main_window_;
    PreviewSession own_session_;
    PreviewSession &session_;

    QToolBar *toolbar_ = nullptr;
    PreviewScrollBar *vertical_bar_ = nullptr;
    PreviewScrollBar *horizontal_bar_ = nullptr;
    PictureBox *picture_box1_ = nullptr;
    PictureBox *picture_box2_ = nullptr;
    PictureBox *answer_key_box_ = nullptr;  // between page 1 and page 2, when the kind has a key
    QStatusBar *status_line_ = nullptr;
    QLabel *lookup_progress_ = nullptr;  // over page 2 while its meanings are looked up
    MeaningStatus *meaning_status_ = nullptr;
    std::vector<MeaningAnswer> meaning_answers_;  // of page 2 as shown, for a retry

    // Where the picture boxes stand with both scroll bars at their minimum.
    QPoint picture_box1_base_;
    QPoint picture_box2_base_;
    QPoint answer_key_box_base_;
    // Wheel movement not yet amounting to a whole notch (high-resolution wheels, touchpads).
    int wheel_remainder_ = 0;

    QImage page1_picture_;
    QImage page2_picture_;
    MeaningTexts page2_texts_;  // what page 2 shows, for printing it as text
    QImage answer_key_picture_;
    // Declared last, destroyed first: their workers stop before the rest goes.
    PageComposer composer_;
    PageComposer key_composer_;
    MeaningComposer meaning_composer_;
};

}  // namespace hemo
