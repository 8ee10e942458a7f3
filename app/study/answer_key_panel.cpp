/*
 * Shows the dictated words in a three-column table (word, pinyin, a check box for a mistake) and
 * turns the ticks into study results. show_words fills the table and remembers the words and how
 * they were studied. answers reads the ticks back row by row, in the same order. save_requested
 * and closed are only raised; the listener does the saving and reports back through set_saved_at
 * and set_status. Any change to a tick re-enables 保存.
 */
#include "app/study/answer_key_panel.h"

#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>

namespace hemo {
namespace {

// Column indexes of the table, in header order.
enum Column { word_column, pinyin_column, wrong_column };

// The pinyin lookup works on GBK text, so the word is converted to GBK and the result converted
// back. Surrounding whitespace is then trimmed.
QString pinyin_of(const QString &word)
{
    return codec::gbk_to_qstring(pinyin_line_of_word(codec::qstring_to_gbk(word))).trimmed();
}

QPushButton *make_button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

AnswerKeyPanel::AnswerKeyPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("面板_答案"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("对答案：写错的字词请打勾，然后保存。"), this));
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("表格_答案"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("字词"), QStringLiteral("拼音"), QStringLiteral("写错了")});
    // Only the pinyin column stretches into spare width. The word column is sized to its contents
    // after each show_words.
    table_->horizontalHeader()->setSectionResizeMode(pinyin_column, QHeaderView::Stretch);
    // Cells cannot be edited and nothing can be selected. The only user change left is a check
    // box, so itemChanged below means that a tick changed.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    QFont font = table_->font();
    font.setPixelSize(20);
    table_->setFont(font);
    layout->addWidget(table_, 1);
    layout->addWidget(make_buttons());
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("标签_答案状态"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    connect(table_, &QTableWidget::itemChanged, this, [this] { set_saved(false); });
}

QWidget *AnswerKeyPanel::make_buttons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    save_ = make_button(QStringLiteral("按钮_保存结果"), QStringLiteral("保存"), row);
    QPushButton *print = make_button(QStringLiteral("按钮_打印答案"), QStringLiteral("打印答案"), row);
    QPushButton *close = make_button(QStringLiteral("按钮_收起答案"), QStringLiteral("收起"), row);
    for (QPushButton *button : {save_, print, close})
        layout->addWidget(button);
    layout->addStretch(1);
    connect(save_, &QPushButton::clicked, this, &AnswerKeyPanel::save_requested);
    connect(print, &QPushButton::clicked, this, &AnswerKeyPanel::print_key);
    connect(close, &QPushButton::clicked, this, &AnswerKeyPanel::closed);
    return row;
}

void AnswerKeyPanel::show_words(const QStringList &words, StudyHow how)
{
    words_ = words;
    how_ = how;
    // Blocks itemChanged while the rows are filled; otherwise each new check box would call
    // set_saved(false) and re-enable 保存.
    const QSignalBlocker quiet(table_);
    table_->setRowCount(int(words.size()));
    for (int row = 0; row < words.size(); ++row) {
        table_->setItem(row, word_column, new QTableWidgetItem(words[row]));
        table_->setItem(row, pinyin_column, new QTableWidgetItem(pinyin_of(words[row])));
        auto *wrong = new QTableWidgetItem;
        // Without the selectable or editable flags, the cell can only toggle its check.
        wrong->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        wrong->setCheckState(Qt::Unchecked);
        table_->setItem(row, wrong_column, wrong);
    }
    table_->resizeColumnToContents(word_column);
    status_->clear();
    saved_at_.reset();
    // An empty list leaves nothing to save, so 保存 starts disabled. Otherwise it is enabled for the
    // fresh, unsaved rows.
    set_saved(words.isEmpty());
}

std::vector<StudyResult> AnswerKeyPanel::answers(const QDateTime &at) const
{
    std::vector<StudyResult> answers;
    // A row counts as right unless its box is ticked, so a save with no ticks records every word
    // as right. All results share `at` and how_.
    for (int row = 0; row < words_.size(); ++row)
        answers.push_back(
            {words_[row], at, table_->item(row, wrong_column)->checkState() != Qt::Checked, how_});
    return answers;
}

void AnswerKeyPanel::set_status(const QString &text)
{
    status_->setText(text);
}

void AnswerKeyPanel::set_saved(bool saved)
{
    save_->setEnabled(!saved);
}

void AnswerKeyPanel::set_saved_at(const QDateTime &at)
{
    saved_at_ = at;
    set_saved(true);
}

void AnswerKeyPanel::print_key()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The key lists only number, word and pinyin, without the ticks. Words are escaped for HTML,
    // and the pinyin is read back from the table rather than looked up again.
    QString html = QStringLiteral("<h2>听写答案</h2><table cellpadding=6 style='font-size:16pt'>");
    for (int row = 0; row < words_.size(); ++row)
        html +=
            QStringLiteral("<tr><td>%1.</td><td>%2</td><td>%3</td></tr>")
                .arg(row + 1)
                .arg(words_[row].toHtmlEscaped(), table_->item(row, pinyin_column)->text().toHtmlEscaped());
    QTextDocument document;
    document.setHtml(html + QStringLiteral("</table>"));
    document.print(&printer);
}

}  // namespace hemo
