#include "app/main_window/main_window.h"

#include "app/main_window/app_icons.h"
#include "app/dictation/dictation_panel.h"
#include "app/preview/preview_window.h"
#include "app/main_window/word_list_source.h"
#include "app/main_window/own_lesson_rows.h"
#include "app/main_window/print_text_box.h"
#include "app/main_window/window_placement.h"
#include "app/main_window/sheet_warnings.h"
#include "app/strokes/stroke_order_panel.h"
#include "app/main_window/word_list_filter.h"
#include "wordlist/word_list_loader.h"
#include "wordlist/word_list_model.h"
#include "copybook/stroke_order_page.h"
#include "copybook/unprintable_characters.h"
#include "support/text/codec.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace hemo {

MainWindow::MainWindow(const Settings &settings, const QString &word_list_path, QWidget *parent)
    : QWidget(parent), settings_(settings)
{
    setObjectName(QStringLiteral("主窗口"));
    setWindowTitle(QStringLiteral("禾墨语文学习助手 v0.1"));
    setWindowIcon(program_icon());
    // The design gives an outer size of 828 x 621 with a thin fixed border, which leaves a
    // client area of 824 x 592: the smallest the window gets. Larger, the list takes the room.
    setMinimumSize(designed_size);
    resize(designed_size);
    speech_engine_ = speech_engine_for(settings_);
    model_ = new WordListModel(this);
    filter_ = new WordListFilter(this);
    own_rows_ = new OwnLessonRows(model_, this);
    filter_->setSourceModel(own_rows_->combined());
    make_tabs();
    loader_ = new WordListLoader(model_, this);
    // The user's own lists: a button and drops onto the list.
    word_list_source_ = new WordListSource(*loader_, notifier_, this);
    attach_word_list_source();
    word_list_source_->start(word_list_path);
    // Where the user left it when it last closed.
    new WindowPlacement(this, QStringLiteral("main_window"));
}

MainWindow::~MainWindow()
{
    loader_->stop();
    if (preview_) {
        preview_->disconnect(this);
        delete preview_.data();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While the preview is open this window is disabled and takes no input, and that includes
    // the window manager's close button: the preview is the window to deal with first.
    if (preview_) {
        event->ignore();
        preview_->raise();
        preview_->activateWindow();
        return;
    }
    // The list is of no use any more; the worker must not outlive the window. Nor the sound.
    loader_->stop();
    dictation_panel_->stop();
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool mouse_event =
        event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonRelease;
    if (watched == word_list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick_selected_words();
            return true;
        }
    }
    if (watched == word_list_->viewport() && mouse_event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)
            pick_word();
        else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton)
            clear_print_text();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::pick_word()
{
    const QString word = current_word();
    print_text_->append_words({word});
    // The 笔顺 tab shows the word's first character, ready when the user turns to it.
    if (!word.isEmpty())
        stroke_panel_->show_word(word);
}

void MainWindow::clear_print_text()
{
    print_text_->clear_text();
}

void MainWindow::start_print_preview()
{
    // Words typed next to the hint stay; the hint goes, undoably.
    print_text_->remove_hint();
    const QString typed = print_text_->toPlainText();
    const std::string text = codec::qstring_to_gbk(typed);
    std::optional<PrintRequest> request = make_print_request(text);
    if (!request) {
        notifier_.notify(QStringLiteral("无打印文本！"));
        return;
    }
    // They would print as "?", or without their strokes, unannounced; the user may go on or go
    // back and change the text.
    QStringList warnings;
    if (const QString unprintable = unprintable_characters(typed); !unprintable.isEmpty())
        warnings << unprintable_message(unprintable);
    if (const auto missing = characters_to_list(sheet_kind(), request->print_words); !missing.empty())
        warnings << without_stroke_data_message(missing);
    if (!warnings.isEmpty()) {
        notifier_.ask(warnings.join(u'\n'), QStringLiteral("继续"),
                      [this, request = *request] { show_preview(request); });
        return;
    }
    show_preview(std::move(*request));
}

SheetKind MainWindow::sheet_kind() const
{
    return sheet_kind_controls_->kind();
}

void MainWindow::show_preview(PrintRequest request)
{
    setEnabled(false);
    open_preview(with_options(std::move(request)));
}

void MainWindow::request_dictation()
{
    Q_EMIT dictation_requested(codec::qstring_to_gbk(print_text_->toPlainText()));
}

PrintRequest MainWindow::with_options(PrintRequest request) const
{
    request.options.tracing = tracing_box_->isChecked();
    request.options.show_pinyin = pinyin_box_->isChecked();
    request.options.pinyin_per_character = per_character_box_->isChecked();
    sheet_kind_controls_->apply_to(request.options);
    request.lookup_meanings = meanings_box_->isChecked();
    return request;
}

void MainWindow::open_preview(PrintRequest request)
{
    // Not a child of this window: a disabled parent would disable the preview too.
    // The preview disables this window while it is open and enables it again when it goes.
    preview_ = new PreviewWindow(std::move(request), this, &preview_session_);
    preview_->show();
}

}  // namespace hemo
