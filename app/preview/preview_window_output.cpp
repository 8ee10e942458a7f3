// The preview window's page 2 lookups, printing and PDF export, over every sheet.

#include "app/preview/meaning_status.h"
#include "app/preview/page_output.h"
#include "app/preview/picture_box.h"
#include "app/preview/preview_window.h"
#include "meaning/lookup_summary.h"
#include "meaning/meaning_page.h"
#include "meaning/sheet_meanings.h"

#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace hemo {

void PreviewWindow::start_meaning_lookups()
{
    const MeaningOptions options = session_.meanings ? *session_.meanings : MeaningOptions{};
    show_lookup_progress(0, int(all_words_.size()));
    meaning_composer_.start(all_words_, options, this, meaning_callbacks(&PreviewWindow::show_lookup_progress));
}

// Only the words whose lookup failed are asked again; page 2 is painted anew as they come.
void PreviewWindow::retry_meaning_lookups()
{
    if (meanings_pending() || meaning_answers_.empty())
        return;
    const MeaningOptions options = session_.meanings ? *session_.meanings : MeaningOptions{};
    const auto again = std::count_if(meaning_answers_.begin(), meaning_answers_.end(),
                                     [](const MeaningAnswer &a) { return !a.found && worth_retrying(a.outcome); });
    meaning_status_->show_progress(0, int(again));
    meaning_composer_.retry(all_words_, meaning_answers_, options, this,
                            meaning_callbacks([](PreviewWindow &window, int done, int total) {
                                window.meaning_status_->show_progress(done, total);
                            }));
}

MeaningComposer::Callbacks PreviewWindow::meaning_callbacks(std::function<void(PreviewWindow &, int, int)> progress)
{
    return {[this, progress = std::move(progress)](int done, int total) { progress(*this, done, total); },
            [this](size_t index, MeaningAnswer answer) { take_answer(index, std::move(answer)); },
            [this](std::vector<MeaningAnswer> answers) { show_meanings(std::move(answers)); }};
}

void PreviewWindow::show_lookup_progress(int done, int total)
{
    if (!meanings_pending() && done > 0)
        return;  // a late report after the answers came
    lookup_progress_->setText(QStringLiteral("正在查询字词意思… %1/%2").arg(done).arg(total));
    place_lookup_progress();
    lookup_progress_->show();
    meaning_status_->show_progress(done, total);
}

// A word's answer as it stands: first the offline entries (or cached texts) of every word, then
// each of the dictionary's answers. Page 2 is painted anew once the answers of the moment are in.
void PreviewWindow::take_answer(size_t index, MeaningAnswer answer)
{
    if (meaning_answers_.size() != all_words_.size())
        meaning_answers_.resize(all_words_.size());
    if (index >= meaning_answers_.size())
        return;
    meaning_answers_[index] = std::move(answer);
    if (!page2_refresh_pending_) {
        page2_refresh_pending_ = true;
        QMetaObject::invokeMethod(this, [this] {
            page2_refresh_pending_ = false;
            paint_meaning_answers();
        }, Qt::QueuedConnection);
    }
}

// Each sheet's page 2 gets its words' answers as they stand.
void PreviewWindow::paint_meaning_answers()
{
    std::vector<std::vector<std::string>> words;
    for (const SheetRequest &sheet : sheets_)
        words.push_back(sheet.words);
    const std::vector<MeaningTexts> texts = sheet_meaning_texts(meaning_answers_, words);
    for (size_t i = 0; i < sheets_.size() && i < texts.size(); ++i)
        sheets_[i].paint_meaning_texts = [meanings = texts[i]](QPainter &painter) {
            paint_meaning_texts(painter, meanings.meanings_left, meanings.meanings_right);
        };
    picture_box2_->set_page(sheet_pages(sheet_).back());
}

// Every word's answer is in: how many words have none and why goes on the status line.
void PreviewWindow::show_meanings(std::vector<MeaningAnswer> answers)
{
    lookup_progress_->hide();
    meaning_answers_ = std::move(answers);
    paint_meaning_answers();
    meaning_status_->show_result(lookup_summary(meaning_answers_), some_worth_retrying(meaning_answers_));
    Q_EMIT page2_shown();
}

QString PreviewWindow::offline_entries_note() const
{
    const auto answered = std::count_if(meaning_answers_.begin(), meaning_answers_.end(),
                                        [](const MeaningAnswer &answer) { return answer.found; });
    const auto offline = qsizetype(all_words_.size()) - qsizetype(answered);
    if (!request_.lookup_meanings || offline <= 0)
        return {};
    return meanings_pending() ? QStringLiteral("词典尚未全部应答：第 2 页按现有内容输出，其中 %1 条为离线释义").arg(offline)
                              : QStringLiteral("第 2 页有 %1 条离线释义").arg(offline);
}

// Button 0: every sheet's page 1 (all pages of a 笔顺 sheet) with its key; 1: every page 2;
// 2: every page.
std::vector<PagePainting> PreviewWindow::pages_to_print(int index) const
{
    std::vector<PagePainting> pages;
    for (size_t sheet = 0; sheet < sheets_.size(); ++sheet) {
        std::vector<PagePainting> of_sheet = sheet_pages(sheet);
        const bool has_page2 = request_.lookup_meanings;
        for (size_t page = 0; page < of_sheet.size(); ++page) {
            const bool is_page2 = has_page2 && page + 1 == of_sheet.size();
            if (index == 2 || (index == 1) == is_page2)
                pages.push_back(std::move(of_sheet[page]));
        }
    }
    return pages;
}

void PreviewWindow::print(int index)
{
    if (!session_.output)
        return;
    // Page 2 goes as it stands, offline entries and all; the status line says how many.
    const QString note = index != 0 ? offline_entries_note() : QString();
    const QString failure = session_.output->print_pages(pages_to_print(index), this);
    if (!failure.isEmpty())
        status_line_->showMessage(failure);
    else if (!note.isEmpty())
        status_line_->showMessage(note);
}

// The JPEG-page PDF of every page of every sheet, composed at 300 dpi in the background; the
// status line counts the pages, and the message box says where the file went.
void PreviewWindow::export_pdf(bool choose_path)
{
    if (!session_.output)
        return;
    if (exporting()) {
        status_line_->showMessage(QStringLiteral("正在导出PDF，请稍候。"));
        return;
    }
    const QString note = offline_entries_note();  // page 2 as it stands now
    const QString path = choose_path ? session_.output->ask_save_path(request_.export_name, this)
                                     : session_.output->export_path(request_.export_name);
    if (path.isEmpty())
        return;  // the dialog was cancelled
    status_line_->showMessage(QStringLiteral("正在导出PDF…"));
    export_job_.start(
        sheets_, path, this,
        [this](int done, int total) {
            status_line_->showMessage(QStringLiteral("正在导出PDF：第 %1/%2 页").arg(done).arg(total));
        },
        [this, path, note](PdfWriteResult result) {
            status_line_->clearMessage();
            session_.output->report_export(result, path, note);
            Q_EMIT export_finished();
        });
}

}  // namespace hemo
