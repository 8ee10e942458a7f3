#pragma once
// The main window: the word list to pick from, the edit box that collects the words, the page
// options and the toolbar that opens the print preview. It reads controls, hands their values
// to the modules and shows what comes back.

#include "app/common/notifier.h"
#include "app/preview/page_output.h"
#include "app/preview/preview_session.h"
#include "app/preview/preview_window.h"
#include "app/main_window/sheet_kind_controls.h"
#include "config/folders.h"
#include "copybook/print_request.h"
#include "copybook/sheet_kind.h"
#include "config/settings.h"
#include "meaning/meaning_source.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QAction;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QTreeView;

namespace hemo {

class DictationPanel;
class PhoneServerDialog;
class FollowGrowth;
class SpeechEngine;
class StrokeOrderPanel;
class StudyPanel;
class PrintTextBox;
class TabPageGeometry;
class WordListFilter;
class WordListLoader;
class WordListModel;
class WordListSource;

class OwnLessonRows;
class OwnLessonsDialog;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The design's outer size less a thin fixed border: the window's smallest size.
    static constexpr QSize designed_size{824, 592};

    // Starts loading the word list at `word_list_path` at once; the window shows while it fills.
    MainWindow(const Settings &settings, const QString &word_list_path, QWidget *parent = nullptr);
    ~MainWindow() override;

    Notifier &notifier() { return notifier_; }
    WordListLoader &word_list_loader() { return *loader_; }
    WordListSource &word_list_source() { return *word_list_source_; }
    PreviewWindow *preview_window() const { return preview_; }

    // Toolbar button 0 and the hidden push button.
    void start_print_preview();
    // Double-click on the list: the selected row's word goes to the end of the edit box.
    void pick_word();
    // Right-button release on the list: the edit box is emptied.
    void clear_print_text();
    // Enter on the list: the words of all selected rows, in list order, as double-clicks would add them.
    void pick_selected_words();
    // "添加本课": the words of the rows the filters leave, except those the edit box holds already.
    void add_lesson_words();
    // "在手机上用…": the dialog that starts the web server for phones and tablets.
    void show_phone_server();
    // "我的字词…": the own lessons' window, one at a time.
    OwnLessonsDialog *open_own_lessons();

signals:
    // Toolbar button 1, with the edit box's text (GBK).
    void dictation_requested(const std::string &text);
    // The window was closed; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *make_tabs();
    void make_copybook_page(QWidget *page);
    QTreeView *make_word_list(QWidget *page);
    QWidget *make_filter_bar(QWidget *page);
    PrintTextBox *make_print_text(QWidget *page);
    QGroupBox *make_options_group(QWidget *page);
    QToolBar *make_toolbar(QWidget *group, bool show_dictation);
    QCheckBox *make_check_box(QWidget *group, const QString &name, const QString &caption, const QRect &rect);
    QAbstractButton *make_hidden_print_button(QWidget *group);
    void attach_word_list_source();
    void make_dictation_page(QWidget *page);
    void make_stroke_order_page(QWidget *page);
    void make_own_lessons_button(QWidget *group);

    QString current_word() const;
    SheetKind sheet_kind() const;
    void request_dictation();
    PrintRequest with_options(PrintRequest request) const;
    void show_preview(PrintRequest request);
    void open_preview(PrintRequest request);

    Settings settings_;
    Notifier notifier_;
    PageOutput page_output_{notifier_, pdf_export_folder()};
    MeaningOptions meaning_options_ = meaning_options_from(settings_);  // after settings_
    PreviewSession preview_session_{0, &page_output_, &meaning_options_};
    WordListModel *model_ = nullptr;
    OwnLessonRows *own_rows_ = nullptr;  // the own lessons after the list file's rows
    QPointer<OwnLessonsDialog> own_lessons_dialog_;
    WordListFilter *filter_ = nullptr;  // between the model and the list view
    WordListLoader *loader_ = nullptr;
    WordListSource *word_list_source_ = nullptr;
    TabPageGeometry *tab_geometry_ = nullptr;
    FollowGrowth *group_growth_ = nullptr;  // the options group's controls on its right side
    QTreeView *word_list_ = nullptr;
    PrintTextBox *print_text_ = nullptr;
    QCheckBox *tracing_box_ = nullptr;
    QCheckBox *pinyin_box_ = nullptr;
    QCheckBox *per_character_box_ = nullptr;
    QCheckBox *meanings_box_ = nullptr;
    SheetKindControls *sheet_kind_controls_ = nullptr;
    QPointer<PreviewWindow> preview_;
    std::shared_ptr<const SpeechEngine> speech_engine_;
    QAction *dictation_action_ = nullptr;
    PhoneServerDialog *phone_server_ = nullptr;  // made on first use; its server lives as long as the window
    DictationPanel *dictation_panel_ = nullptr;
    StrokeOrderPanel *stroke_panel_ = nullptr;
    StudyPanel *study_panel_ = nullptr;
};

}  // namespace hemo
