/*
 * Edits the user's own lessons, held in memory in the lessons_ vector, which is the only source
 * for what is shown. Each action changes lessons_ first. show_lessons then rebuilds the lesson
 * list, and through show_words the word table. save then writes the whole file and emits
 * lessons_changed. The filling_ flag marks these rebuilds, so that the signals they fire are not
 * taken as user edits. One deleted lesson and its position are kept in deleted_ for 撤销.
 */
#include "app/main_window/own_lessons_dialog.h"

#include "app/common/notifier.h"
#include "copybook/print_request.h"
#include "lessons/own_lessons.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hemo {
namespace {

// Cancel gives nothing. OK with an empty field gives an empty string, which callers then pass to
// their own cleaning.
std::optional<QString> ask_with_dialog(QWidget *parent, const QString &title, const QString &text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, QStringLiteral("课名："), QLineEdit::Normal, text, &ok);
    return ok ? std::optional(answer) : std::nullopt;
}

// The typed-word rule of the edit box, for a word edited in the table.
QStringList split_typed_words(const QString &text)
{
    QStringList words;
    // The text is split in GBK by the print rule, empty pieces are dropped, and each word is
    // turned back into a QString.
    for (const std::string &word : split_print_words(codec::qstring_to_gbk(text)))
        if (!word.empty())
            words << codec::gbk_to_qstring(word);
    return words;
}

QString pinyin_of(const QString &word)
{
    std::string line = pinyin_line_of_word(codec::qstring_to_gbk(word));
    // When the pinyin line ends in a space, that one space is dropped before the line is shown.
    if (line.ends_with(' '))
        line.pop_back();
    return codec::gbk_to_qstring(line);
}

}  // namespace

QPushButton *make_button(QWidget *parent, QBoxLayout *layout, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    // QString(caption) copies the caption first, because remove changes the string in place. For
    // example, "粘贴文字…" gives the name "按钮_粘贴文字".
    button->setObjectName(QStringLiteral("按钮_") + QString(caption).remove(QStringLiteral("…")));
    layout->addWidget(button);
    return button;
}

// Only ask_text_ gets its default here. choose_file_ and ask_duplicates_ get theirs in
// make_share_row, which runs further down in this constructor.
OwnLessonsDialog::OwnLessonsDialog(Notifier &notifier, QWidget *parent)
    : QDialog(parent), notifier_(notifier), ask_text_(ask_with_dialog)
{
    setObjectName(QStringLiteral("我的字词"));
    setWindowTitle(QStringLiteral("我的字词"));
    setAcceptDrops(true);
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    auto *sides = new QHBoxLayout;
    sides->addWidget(make_lesson_side(), 2);
    sides->addWidget(make_word_side(), 3);
    layout->addLayout(sides, 1);
    layout->addWidget(make_share_row());
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("标签_状态"));
    layout->addWidget(status_);
    // A fault is shown in the status line, and read.lessons is still taken in either case.
    const LessonFileRead read = read_own_lessons();
    if (!read.fault.isEmpty())
        status_->setText(read.fault);
    lessons_ = read.lessons;
    show_lessons(lessons_.empty() ? -1 : 0);
}

QWidget *OwnLessonsDialog::make_lesson_side()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    lesson_list_ = new QListWidget(side);
    lesson_list_->setObjectName(QStringLiteral("列表框_课"));
    // Extended selection lets 导出 take several lessons, while the current row alone decides which
    // lesson the right side shows.
    lesson_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(lesson_list_, 1);
    auto *buttons = new QHBoxLayout;
    connect(make_button(side, buttons, QStringLiteral("新建课")), &QPushButton::clicked, this, &OwnLessonsDialog::new_lesson);
    connect(make_button(side, buttons, QStringLiteral("改名")), &QPushButton::clicked, this, &OwnLessonsDialog::rename_lesson);
    connect(make_button(side, buttons, QStringLiteral("删除")), &QPushButton::clicked, this, &OwnLessonsDialog::delete_lesson);
    connect(make_button(side, buttons, QStringLiteral("撤销")), &QPushButton::clicked, this, &OwnLessonsDialog::undo_delete);
    layout->addLayout(buttons);
    connect(lesson_list_, &QListWidget::currentRowChanged, this, [this] { show_words(); });
    return side;
}

QWidget *OwnLessonsDialog::make_word_side()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *term = new QHBoxLayout;
    grade_box_ = new QComboBox(side);
    grade_box_->setObjectName(QStringLiteral("组合框_课的年级"));
    // Grades 1 to 6 are offered. show_words picks an item by its text, so a lesson grade that is
    // not among these leaves the box on its previous item.
    for (int grade = 1; grade <= 6; ++grade)
        grade_box_->addItem(grade_text(grade));
    semester_box_ = new QComboBox(side);
    semester_box_->setObjectName(QStringLiteral("组合框_课的学期"));
    semester_box_->addItems({QStringLiteral("上册"), QStringLiteral("下册")});
    term->addWidget(new QLabel(QStringLiteral("年级"), side));
    term->addWidget(grade_box_);
    term->addWidget(new QLabel(QStringLiteral("学期"), side));
    term->addWidget(semester_box_);
    term->addStretch(1);
    layout->addLayout(term);
    // Both boxes write both values back to the lesson. Changes made while show_words fills the
    // boxes are ignored by change_term's filling_ check.
    connect(grade_box_, &QComboBox::currentIndexChanged, this, &OwnLessonsDialog::change_term);
    connect(semester_box_, &QComboBox::currentIndexChanged, this, &OwnLessonsDialog::change_term);
    word_table_ = new QTableWidget(0, 2, side);
    word_table_->setObjectName(QStringLiteral("表格_字词"));
    word_table_->setHorizontalHeaderLabels({QStringLiteral("字词"), QStringLiteral("拼音")});
    word_table_->horizontalHeader()->setStretchLastSection(true);
    word_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    word_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // eventFilter below takes Ctrl+Up/Down and Delete on the table.
    word_table_->installEventFilter(this);
    layout->addWidget(word_table_, 1);
    // After the edit has finished: the table is filled anew, which must not happen inside the
    // signal of the item being edited.
    connect(word_table_, &QTableWidget::cellChanged, this, [this](int row, int) {
        // Filling the table also fires cellChanged, so those signals are skipped. Because of the
        // queued call, commit_word_edit runs after the editor has closed, and it can then clear
        // and refill the table safely.
        if (!filling_)
            QMetaObject::invokeMethod(this, [this, row] { commit_word_edit(row); }, Qt::QueuedConnection);
    });
    auto *buttons = new QHBoxLayout;
    connect(make_button(side, buttons, QStringLiteral("添加字词")), &QPushButton::clicked, this, [this] {
        // The typed text goes to clean_lesson_words as a single entry. Cancel adds nothing.
        if (const auto words = ask_text_(this, QStringLiteral("添加字词"), {}))
            add_words(clean_lesson_words(QStringList{*words}));
    });
    connect(make_button(side, buttons, QStringLiteral("删除字词")), &QPushButton::clicked, this, &OwnLessonsDialog::remove_word);
    connect(make_button(side, buttons, QStringLiteral("上移")), &QPushButton::clicked, this, [this] { move_word(-1); });
    connect(make_button(side, buttons, QStringLiteral("下移")), &QPushButton::clicked, this, [this] { move_word(1); });
    layout->addLayout(buttons);
    return side;
}

int OwnLessonsDialog::current_lesson() const
{
    const int row = lesson_list_->currentRow();
    // The list row and lessons_ can differ in size, so any row outside lessons_ counts as no
    // lesson.
    return row >= 0 && row < int(lessons_.size()) ? row : -1;
}

void OwnLessonsDialog::select_lesson(int index)
{
    lesson_list_->setCurrentRow(index);
}

void OwnLessonsDialog::show_lessons(int select)
{
    // The blocker stops currentRowChanged from calling show_words on every item added. show_words
    // is called once, at the end.
    const QSignalBlocker quiet(lesson_list_);
    lesson_list_->clear();
    for (const Lesson &lesson : lessons_)
        lesson_list_->addItem(QStringLiteral("%1（%2 个）").arg(lesson.name).arg(lesson.words.size()));
    // The selection is clamped to the last lesson. After deleting index 2 of 3 lessons, min(2, 1)
    // selects row 1. An empty list gives row -1, so no lesson is current.
    lesson_list_->setCurrentRow(std::min(select, int(lessons_.size()) - 1));
    show_words();
}

void OwnLessonsDialog::show_words()
{
    // While filling_ is true, setCurrentText and setItem fire signals that change_term and the
    // cellChanged handler ignore.
    filling_ = true;
    const int index = current_lesson();
    word_table_->setRowCount(0);
    grade_box_->setEnabled(index >= 0);
    semester_box_->setEnabled(index >= 0);
    if (index >= 0) {
        const Lesson &lesson = lessons_[size_t(index)];
        grade_box_->setCurrentText(lesson.grade);
        semester_box_->setCurrentText(lesson.semester);
        word_table_->setRowCount(int(lesson.words.size()));
        for (int row = 0; row < int(lesson.words.size()); ++row) {
            word_table_->setItem(row, 0, new QTableWidgetItem(lesson.words[row]));
            auto *pinyin = new QTableWidgetItem(pinyin_of(lesson.words[row]));
            // Only the word column can be edited. The pinyin is always worked out again from the
            // word.
            pinyin->setFlags(pinyin->flags() & ~Qt::ItemIsEditable);
            word_table_->setItem(row, 1, pinyin);
        }
    }
    filling_ = false;
}

bool OwnLessonsDialog::save()
{
    // The whole list is written on every change. On failure the user is told and false is
    // returned, but the change stays in lessons_.
    const QString error = write_lesson_file(own_lessons_path(), lessons_);
    if (!error.isEmpty()) {
        notifier_.notify(error);
        return false;
    }
    const bool any_empty = std::any_of(lessons_.begin(), lessons_.end(), [](const Lesson &l) { return l.words.isEmpty(); });
    status_->setText(any_empty ? QStringLiteral("已保存。没有字词的课不会保存，请添加字词。") : QStringLiteral("已保存。"));
    // Emitted only after a successful write, so listeners such as the main list reread a file that
    // holds this change.
    Q_EMIT lessons_changed();
    return true;
}

void OwnLessonsDialog::new_lesson()
{
    const std::optional<QString> asked = ask_text_(this, QStringLiteral("新建课"), {});
    if (!asked)
        return;
    // A cleaning message is shown even when a name remains. A name that cleans to empty stops
    // here.
    const CleanedName name = clean_lesson_name(*asked);
    if (!name.message.isEmpty())
        notifier_.notify(name.message);
    if (name.name.isEmpty())
        return;
    Lesson lesson;
    lesson.name = unused_lesson_name(lessons_, name.name);
    const int shown = current_lesson();
    // The new lesson copies the grade and semester of the lesson shown. With none shown it gets
    // the first grade and 上册.
    lesson.grade = shown >= 0 ? lessons_[size_t(shown)].grade : grade_text(1);
    lesson.semester = shown >= 0 ? lessons_[size_t(shown)].semester : QStringLiteral("上册");
    lessons_.push_back(std::move(lesson));
    show_lessons(int(lessons_.size()) - 1);
    save();
}

void OwnLessonsDialog::rename_lesson()
{
    const int index = current_lesson();
    if (index < 0)
        return;
    Lesson &lesson = lessons_[size_t(index)];
    const std::optional<QString> asked = ask_text_(this, QStringLiteral("改名"), lesson.name);
    if (!asked)
        return;
    const CleanedName name = clean_lesson_name(*asked);
    if (!name.message.isEmpty())
        notifier_.notify(name.message);
    // Renaming to the same name does nothing. Any other name is made unique against lessons_.
    if (name.name.isEmpty() || name.name == lesson.name)
        return;
    lesson.name = unused_lesson_name(lessons_, name.name);
    show_lessons(index);
    save();
}

void OwnLessonsDialog::delete_lesson()
{
    const int index = current_lesson();
    if (index < 0)
        return;
    // Only the latest deletion is kept, so a second delete replaces what 撤销 would bring back.
    deleted_ = {size_t(index), lessons_[size_t(index)]};
    lessons_.erase(lessons_.begin() + index);
    show_lessons(index);
    // This message replaces the status that save has just set.
    if (save())
        status_->setText(QStringLiteral("已删除“%1”。点“撤销”可以找回。").arg(deleted_->second.name));
}

void OwnLessonsDialog::undo_delete()
{
    if (!deleted_)
        return;
    auto [index, lesson] = std::move(*deleted_);
    // Reset before reinsertion, so one deletion can be undone only once.
    deleted_.reset();
    // Another lesson may have taken the name since the deletion.
    lesson.name = unused_lesson_name(lessons_, lesson.name);
    // The position is clamped to the current end. A lesson deleted at index 5 when 3 lessons
    // remain goes back at index 3.
    index = std::min(index, lessons_.size());
    lessons_.insert(lessons_.begin() + qsizetype(index), std::move(lesson));
    show_lessons(int(index));
    save();
}

void OwnLessonsDialog::change_term()
{
    const int index = current_lesson();
    if (filling_ || index < 0)
        return;
    lessons_[size_t(index)].grade = grade_box_->currentText();
    lessons_[size_t(index)].semester = semester_box_->currentText();
    save();
}

bool OwnLessonsDialog::add_words(const QStringList &words)
{
    int index = current_lesson();
    // An empty list succeeds without making a lesson or asking for a name.
    if (words.isEmpty())
        return true;
    if (index < 0) {
        // With no lesson shown, the user names a new one. If the name is cancelled, current_lesson
        // stays -1 and the method returns false.
        new_lesson();
        index = current_lesson();
        if (index < 0)
            return false;
    }
    const qsizetype total = lessons_[size_t(index)].words.size() + words.size();
    if (total > lesson_words_without_asking) {
        // The sheet count assumes 20 words per sheet. For example, 45 words gives (45 + 19) / 20 =
        // 3. The add runs later in the callback, which captures this index.
        notifier_.ask(QStringLiteral("这一课将有 %1 个字词（%2 张字帖）。仍要添加吗？").arg(total).arg((total + 19) / 20),
                      QStringLiteral("添加"), [this, index, words] { add_words_now(index, words); });
        return true;
    }
    add_words_now(index, words);
    return true;
}

void OwnLessonsDialog::add_words_now(int index, const QStringList &words)
{
    // The confirmation can come after lessons were removed, so an index past the end drops the
    // words.
    if (index >= int(lessons_.size()))
        return;
    lessons_[size_t(index)].words += words;
    show_lessons(index);
    save();
}

void OwnLessonsDialog::commit_word_edit(int row)
{
    const int index = current_lesson();
    // The queued row may be stale by the time this runs, for example when the lesson lost words in
    // the meantime.
    if (filling_ || index < 0 || row >= int(lessons_[size_t(index)].words.size()))
        return;
    // The edited cell can become several words, or none. The old word is replaced in place:
    // editing row 2 into two words puts them at rows 2 and 3, and zero words removes it.
    const QStringList words = clean_lesson_words(split_typed_words(word_table_->item(row, 0)->text()));
    QStringList &lesson_words = lessons_[size_t(index)].words;
    lesson_words.removeAt(row);
    for (qsizetype i = 0; i < words.size(); ++i)
        lesson_words.insert(row + i, words[i]);
    show_lessons(index);
    save();
}

void OwnLessonsDialog::remove_word()
{
    const int index = current_lesson();
    const int row = word_table_->currentRow();
    if (index < 0 || row < 0 || row >= int(lessons_[size_t(index)].words.size()))
        return;
    lessons_[size_t(index)].words.removeAt(row);
    show_lessons(index);
    // The selection stays near the removed word. Removing the last row selects the new last one.
    word_table_->selectRow(std::min(row, word_table_->rowCount() - 1));
    save();
}

void OwnLessonsDialog::move_word(int step)
{
    const int index = current_lesson();
    const int row = word_table_->currentRow();
    if (index < 0 || row < 0)
        return;
    QStringList &words = lessons_[size_t(index)].words;
    const int to = row + step;
    // Moving the first word up or the last word down does nothing.
    if (to < 0 || to >= int(words.size()))
        return;
    words.move(row, to);
    show_lessons(index);
    word_table_->selectRow(to);
    save();
}

bool OwnLessonsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == word_table_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Up and Ctrl+Down move the selected word, and the key is consumed so the table does
        // not also move its cursor.
        if (key->modifiers() & Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            move_word(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (key->key() == Qt::Key_Delete) {  // while a word is edited its editor takes the keys
            remove_word();
            return true;
        }
    }
    // All other events go on to the table's normal handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace hemo
