#pragma once
// 我的字词: the user's own lessons. On the left the lessons (新建课, 改名, 删除 with 撤销); on the
// right the selected lesson's grade, semester and words in order, each with its pinyin as the
// sheets will print it (添加, edit by double-click, 删除字词, 上移 and 下移 or Ctrl+Up/Down).
// Below: 导出… the selected lessons as a list file, 导入… a list file (or drop one), 粘贴文字…
// and 从图片导入…, whose words go into the lesson or the edit box. Every change is saved at once,
// the file written whole.

#include "lessons/lesson.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QLabel;
class QListWidget;
class QTableWidget;

namespace hemo {

class FoundWordsDialog;
class Notifier;

// A button named "按钮_" and its caption (without "…"), added to the layout.
QPushButton *make_button(QWidget *parent, QBoxLayout *layout, const QString &caption);

class OwnLessonsDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for a text (a lesson name); nothing when cancelled. Tests stand in their own.
    using TextAsker = std::function<std::optional<QString>(QWidget *parent, const QString &title, const QString &text)>;
    // Asks for a file to read (save == false) or write; empty when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, bool save)>;
    // Asks what to do with lessons of a name already there: replace (true) or keep both.
    using DuplicateAsker = std::function<std::optional<bool>(QWidget *parent, const QStringList &names)>;

    OwnLessonsDialog(Notifier &notifier, QWidget *parent = nullptr);

    void set_text_asker(TextAsker asker) { ask_text_ = std::move(asker); }
    void set_file_chooser(FileChooser chooser) { choose_file_ = std::move(chooser); }
    void set_duplicate_asker(DuplicateAsker asker) { ask_duplicates_ = std::move(asker); }

    const std::vector<Lesson> &lessons() const { return lessons_; }
    // The lesson shown on the right, or -1.
    int current_lesson() const;
    void select_lesson(int index);

    void new_lesson();
    void rename_lesson();
    void delete_lesson();
    void undo_delete();
    // Adds the words to the lesson shown (a new one, named by the user, when none is); false
    // when the user cancelled the name.
    bool add_words(const QStringList &words);
    void remove_word();
    void move_word(int step);
    void export_lessons();
    void import_file(const QString &path);
    void choose_and_import();
    // Opens 找到的字词 for the text, or for the clipboard's text when none is given.
    FoundWordsDialog *paste_text(const QString &text = {});
    // Opens 找到的字词 reading the picture; a picture that cannot be read is told and gives none.
    FoundWordsDialog *import_picture(const QImage &image);
    void choose_and_import_picture();
    // The picture in the file, checked (not an image, empty, too large) before it is read.
    FoundWordsDialog *import_picture_file(const QString &path);

signals:
    // The own lessons' file changed.
    void lessons_changed();
    // 放入编辑框 in 找到的字词.
    void words_for_edit_box(const QStringList &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *make_lesson_side();
    QWidget *make_word_side();
    QWidget *make_share_row();
    void show_lessons(int select);
    void show_words();
    void commit_word_edit(int row);
    void change_term();
    bool save();
    void add_words_now(int index, const QStringList &words);
    FoundWordsDialog *open_found_words();

    Notifier &notifier_;
    TextAsker ask_text_;
    FileChooser choose_file_;
    DuplicateAsker ask_duplicates_;
    std::vector<Lesson> lessons_;
    std::optional<std::pair<size_t, Lesson>> deleted_;  // for 撤销
    QListWidget *lesson_list_ = nullptr;
    QTableWidget *word_table_ = nullptr;
    QComboBox *grade_box_ = nullptr;
    QComboBox *semester_box_ = nullptr;
    QLabel *status_ = nullptr;
    QPointer<FoundWordsDialog> found_;
    bool filling_ = false;  // the controls are being filled, not edited
};

}  // namespace hemo
