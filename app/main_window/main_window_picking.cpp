// Taking words from the list into the edit box: one row, all selected rows, a whole lesson.

#include "app/main_window/main_window.h"
#include "app/main_window/print_text_box.h"
#include "app/main_window/word_list_filter.h"
#include "copybook/copybook_page.h"
#include "copybook/print_request.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace hemo {
namespace {

// The words the edit box holds, split as a print request splits them (GBK).
std::set<std::string> words_in(const QString &print_text)
{
    const std::string typed = trim_text(without_print_hint(codec::qstring_to_gbk(print_text)));
    const std::vector<std::string> words = split_print_words(typed);
    return {words.begin(), words.end()};
}

}  // namespace

// The row the user double-clicked is the current one; without a selected row the word is empty.
QString MainWindow::current_word() const
{
    const QItemSelectionModel *selection = word_list_->selectionModel();
    const QModelIndex current = word_list_->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return filter_->index(current.row(), WordListFilter::word_column).data().toString();
    const QModelIndexList rows = selection->selectedRows(WordListFilter::word_column);
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

void MainWindow::pick_selected_words()
{
    QModelIndexList rows = word_list_->selectionModel()->selectedRows(WordListFilter::word_column);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList words;
    for (const QModelIndex &row : rows)
        words << row.data().toString();
    if (!words.isEmpty())
        print_text_->append_words(words);
}

void MainWindow::add_lesson_words()
{
    std::set<std::string> present = words_in(print_text_->toPlainText());
    QStringList added;
    for (const QString &word : filter_->words())
        if (present.insert(codec::qstring_to_gbk(word)).second)
            added << word;
    if (added.isEmpty())
        return;
    // A grade or a search alone can hold hundreds of words: more than one lesson is confirmed.
    if (filter_->lesson_count() <= 1)
        return print_text_->append_words(added);
    const auto per_sheet = qsizetype(copybook_word_limit);
    const qsizetype sheets = (added.size() + per_sheet - 1) / per_sheet;
    notifier_.ask(QStringLiteral("添加 %1 个字词（%2 张）？").arg(added.size()).arg(sheets), QStringLiteral("添加"),
                  [this, added] { print_text_->append_words(added); });
}

}  // namespace hemo
