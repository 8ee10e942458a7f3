/*
 * Drives the study loop for the dictation tab. A StudyRecord is opened lazily through record(),
 * which every action passes through, and record() returns null while the record cannot be used.
 * fill_children() rebuilds the child combo box from the record's state. Before any record exists
 * it offers a placeholder child, and it disables the child controls while the record is unusable.
 * The chosen child is remembered by name in the settings file. The answer key panel sits hidden
 * above the child row, and the review and record dialogs are rebuilt on each button press.
 */
#include "app/study/study_panel.h"

#include "app/study/answer_key_panel.h"
#include "app/main_window/print_text_box.h"
#include "app/study/record_dialog.h"
#include "app/study/review_dialog.h"
#include "config/folders.h"
#include "copybook/print_request.h"
#include "dictation/dictation_plan.h"
#include "support/text/codec.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <set>

namespace hemo {
namespace {

// The settings key that holds the chosen child's name, not its id.
const QString chosen_child_key = QStringLiteral("study/child");
// The child a new record starts with.
const QString first_child_name = QStringLiteral("孩子1");
// Used only while no record has been opened, so the combo box has an entry before the file exists.
constexpr qint64 first_child_id = 1;

QPushButton *make_button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The words of the edit box as a dictation reads them, in its order.
QStringList dictated_words(const QString &text)
{
    QStringList words;
    // The edit box text goes through GBK and the print-request parser. If no request can be made,
    // the list comes back empty.
    if (const std::optional<PrintRequest> request = make_print_request(codec::qstring_to_gbk(text)))
        for (const std::string &word : words_to_read(request->print_words))
            words << codec::gbk_to_qstring(word);
    return words;
}

}  // namespace

// The record is not opened here; that waits for showEvent or the first action that needs it.
StudyPanel::StudyPanel(PrintTextBox *source, Notifier &notifier, QString record_path, QWidget *parent)
    : QWidget(parent), source_(source), notifier_(notifier), record_path_(std::move(record_path))
{
    setObjectName(QStringLiteral("面板_学习"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The answer key takes the stretch above the child row and stays hidden until
    // show_answer_key().
    answer_key_ = new AnswerKeyPanel(this);
    answer_key_->hide();
    layout->addWidget(answer_key_, 1);
    layout->addWidget(make_children_row());
    connect(answer_key_, &AnswerKeyPanel::save_requested, this, &StudyPanel::save_answers);
    connect(answer_key_, &AnswerKeyPanel::closed, this, &StudyPanel::hide_answer_key);
}

StudyPanel::~StudyPanel() = default;

QWidget *StudyPanel::make_children_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    children_ = new QComboBox(row);
    children_->setObjectName(QStringLiteral("组合框_孩子"));
    children_->setMinimumContentsLength(6);
    add_child_ = make_button(QStringLiteral("按钮_添加孩子"), QStringLiteral("添加孩子…"), row);
    rename_child_ = make_button(QStringLiteral("按钮_孩子改名"), QStringLiteral("改名…"), row);
    QPushButton *key = make_button(QStringLiteral("按钮_对答案"), QStringLiteral("对答案"), row);
    QPushButton *review = make_button(QStringLiteral("按钮_复习"), QStringLiteral("复习"), row);
    QPushButton *record = make_button(QStringLiteral("按钮_记录"), QStringLiteral("记录"), row);
    layout->addWidget(new QLabel(QStringLiteral("孩子："), row));
    for (QWidget *widget : std::initializer_list<QWidget *>{children_, add_child_, rename_child_})
        layout->addWidget(widget);
    layout->addStretch(1);
    for (QPushButton *button : {key, review, record})
        layout->addWidget(button);
    // activated fires only on a user choice. The setCurrentIndex calls in fill_children therefore
    // never overwrite the remembered name.
    connect(children_, &QComboBox::activated, this, &StudyPanel::remember_child);
    connect(add_child_, &QPushButton::clicked, this, &StudyPanel::add_child);
    connect(rename_child_, &QPushButton::clicked, this, &StudyPanel::rename_child);
    connect(key, &QPushButton::clicked, this, [this] { show_answer_key(StudyHow::self_check); });
    connect(review, &QPushButton::clicked, this, &StudyPanel::show_review);
    connect(record, &QPushButton::clicked, this, &StudyPanel::show_record);
    return row;
}

void StudyPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An existing record is opened (and checked) when the tab shows; a new one is made only when
    // there is something to keep. Until then the family has its first child.
    if (!record_ && QFileInfo::exists(record_path_))
        record();
    else if (!record_)
        fill_children();
}

// The record is rebuilt when none exists yet or its last state was unavailable. A broken record is
// kept, so it stays broken until start_new() succeeds. The problem is shown again on every call
// that finds the record unusable.
StudyRecord *StudyPanel::record()
{
    // A record another program held, or whose folder could not be made, is tried again at each
    // use: that passes. A damaged one stays as it is until the user agrees to a new one.
    const bool opening = !record_ || record_->state() == StudyRecord::State::unavailable;
    if (opening) {
        record_ = std::make_unique<StudyRecord>(record_path_);
        // The daily backup runs only when a record has just been opened and is ready.
        if (record_->ready())
            record_->back_up_daily();
        // The combo box is refilled on every reopen, whatever the outcome, so it matches the new
        // record.
        fill_children();
    }
    if (!record_->ready())
        show_record_problem();
    return record_->ready() ? record_.get() : nullptr;
}

void StudyPanel::show_record_problem()
{
    // States other than broken are only reported; record() will try to open the record again next
    // time.
    if (record_->state() != StudyRecord::State::broken) {
        notifier_.notify(QStringLiteral("学习记录暂不可用：%1").arg(record_->problem()));
        return;
    }
    // Nothing is replaced without the user's yes; until then the study buttons only say why.
    notifier_.ask(record_->problem() + QStringLiteral("\n要新建一个空的学习记录吗？"), QStringLiteral("新建"),
                  [this] {
                      if (!record_->start_new())
                          notifier_.notify(QStringLiteral("无法新建学习记录：%1").arg(record_->problem()));
                      // The list is refilled whether or not start_new() worked, so the child
                      // controls become enabled only for a ready record.
                      fill_children();
                  });
}

// There are three cases. With no record, only the placeholder is listed and the controls stay
// enabled. With a ready record, its children are listed. With an unusable record, the list is
// empty and the controls are disabled.
void StudyPanel::fill_children()
{
    const QString remembered =
        QSettings(remembered_state_file(), QSettings::IniFormat).value(chosen_child_key).toString();
    children_->clear();
    const bool usable = !record_ || record_->ready();
    if (!record_)
        children_->addItem(first_child_name, first_child_id);
    else if (usable)
        for (const StudyChild &child : record_->children())
            children_->addItem(child.name, child.id);
    // The remembered child is found by name, so with two children of the same name the first is
    // chosen. On an empty list, setCurrentIndex(0) leaves the index at -1.
    const int index = children_->findText(remembered);
    children_->setCurrentIndex(index >= 0 ? index : 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{children_, add_child_, rename_child_})
        widget->setEnabled(usable);
}

void StudyPanel::remember_child()
{
    QSettings(remembered_state_file(), QSettings::IniFormat)
        .setValue(chosen_child_key, children_->currentText());
}

std::optional<StudyChild> StudyPanel::chosen_child() const
{
    // An empty list, as with an unusable record, means no child is chosen, and each study action
    // stops.
    if (children_->currentIndex() < 0)
        return std::nullopt;
    return StudyChild{children_->currentData().toLongLong(), children_->currentText()};
}

void StudyPanel::add_child()
{
    StudyRecord *open = record();
    // When the record cannot be used, record() has already told the user why.
    if (!open)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("添加孩子"), QStringLiteral("名字："),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    StudyChild made;
    // The record judges the name; a refusal is shown and the list is left as it was.
    if (const StudyError error = open->add_child(name, &made))
        return notifier_.notify(error.message);
    fill_children();
    // The new child is chosen by id and remembered before the placeholder offer, so that choice
    // survives the refill the offer may cause.
    children_->setCurrentIndex(children_->findData(made.id));
    remember_child();
    offer_to_remove_placeholder(*open, made);
}

// A new record starts with 孩子1 so a parent can begin at once; once a real child is added, a
// placeholder that never got an answer only clutters the list.
void StudyPanel::offer_to_remove_placeholder(StudyRecord &open, const StudyChild &made)
{
    const std::optional<StudyChild> placeholder = open.child_named(first_child_name);
    // The offer is made only when a child named like the placeholder exists, is not the child just
    // made, and has no answers.
    if (!placeholder || placeholder->id == made.id || !open.child_is_empty(placeholder->id))
        return;
    notifier_.ask(QStringLiteral("“%1”还没有任何学习记录。要删除“%1”吗？").arg(first_child_name),
                  QStringLiteral("删除"), [this, id = placeholder->id] {
                      // The record is fetched again when the user answers, because record() may
                      // have replaced record_ in the meantime and left `open` dangling.
                      StudyRecord *still = record();
                      if (!still)
                          return;
                      if (const StudyError error = still->remove_empty_child(id))
                          return notifier_.notify(error.message);
                      const QString chosen = children_->currentText();
                      fill_children();
                      // The current child is kept by name across the refill; if it has gone, the
                      // first entry is chosen.
                      children_->setCurrentIndex(std::max(0, children_->findText(chosen)));
                  });
}

void StudyPanel::rename_child()
{
    StudyRecord *open = record();
    const std::optional<StudyChild> child = chosen_child();
    if (!open || !child)
        return;
    bool ok = false;
    // The dialog starts with the current name filled in.
    const QString name = QInputDialog::getText(this, QStringLiteral("改名"), QStringLiteral("新名字："),
                                               QLineEdit::Normal, child->name, &ok);
    if (!ok)
        return;
    if (const StudyError error = open->rename_child(child->id, name))
        return notifier_.notify(error.message);
    fill_children();
    // The child is chosen again by id, because its name has just changed.
    children_->setCurrentIndex(children_->findData(child->id));
    remember_child();
}

void StudyPanel::show_answer_key(StudyHow how)
{
    // The words are read from the edit box on every call, so the key matches its current text, in
    // dictation order.
    const QStringList words = dictated_words(source_->toPlainText());
    answer_key_->show_words(words, how);
    if (words.isEmpty())
        answer_key_->set_status(QStringLiteral("编辑框里没有字词。"));
    answer_key_->show();
    Q_EMIT answer_key_visible(true);
}

void StudyPanel::hide_answer_key()
{
    answer_key_->hide();
    Q_EMIT answer_key_visible(false);
}

void StudyPanel::save_answers()
{
    StudyRecord *open = record();
    const std::optional<StudyChild> child = chosen_child();
    // This case is reported in the key's status line rather than through the notifier, next to the
    // answers that were not saved.
    if (!open || !child) {
        answer_key_->set_status(QStringLiteral("学习记录不可用，结果没有保存。"));
        return;
    }
    // One dictation has one set of answers: a key corrected and saved again replaces the
    // answers of its first save, which it keeps the time of.
    const std::optional<QDateTime> earlier = answer_key_->saved_at();
    // The first save's time is reused, so a corrected key keeps its original time.
    const QDateTime at = earlier.value_or(QDateTime::currentDateTime());
    const std::vector<StudyResult> answers = answer_key_->answers(at);
    // The replace mode comes only from saved_at(). A key never saved is recorded alongside earlier
    // answers.
    const RecordMode mode = earlier ? RecordMode::replace_earlier : RecordMode::keep_earlier;
    if (const StudyError error = open->record(child->id, answers, QDateTime::currentDateTime(), nullptr, mode)) {
        answer_key_->set_status(QStringLiteral("没有保存：%1").arg(error.message));
        return;
    }
    const auto wrong =
        std::count_if(answers.begin(), answers.end(), [](const StudyResult &r) { return !r.right; });
    answer_key_->set_status(QStringLiteral("已为%1保存 %2 个字词的结果，写错 %3 个。%4")
                                .arg(child->name)
                                .arg(answers.size())
                                .arg(wrong)
                                .arg(earlier ? QStringLiteral("上次保存的结果已更正。") : QString()));
    // Setting the saved time turns the next save of this key into a replacement.
    answer_key_->set_saved_at(at);
}

ReviewDialog *StudyPanel::show_review()
{
    StudyRecord *open = record();
    const std::optional<StudyChild> child = chosen_child();
    if (!open || !child)
        return nullptr;
    // review_ is a QPointer and the dialog deletes itself on close, so this deletes only a dialog
    // still open. One review dialog exists at a time.
    delete review_;
    review_ = new ReviewDialog(*open, *child, this);
    review_->setAttribute(Qt::WA_DeleteOnClose);
    // Only words not already dictated from the edit box are appended, each once. If the box has 山
    // and 水 and the words are 水, 火, 火, only 火 is added.
    connect(review_, &ReviewDialog::add_words, this, [this](const QStringList &words) {
        std::set<QString> present;
        for (const QString &word : dictated_words(source_->toPlainText()))
            present.insert(word);
        QStringList added;
        for (const QString &word : words)
            if (present.insert(word).second)
                added << word;
        if (!added.isEmpty())
            source_->append_words(added);
    });
    review_->show();
    return review_;
}

RecordDialog *StudyPanel::show_record()
{
    StudyRecord *open = record();
    const std::optional<StudyChild> child = chosen_child();
    if (!open || !child)
        return nullptr;
    // As with the review dialog, an open record dialog is replaced with one for the current child.
    delete record_dialog_;
    record_dialog_ = new RecordDialog(*open, *child, notifier_, this);
    record_dialog_->setAttribute(Qt::WA_DeleteOnClose);
    record_dialog_->show();
    return record_dialog_;
}

}  // namespace hemo
