#pragma once
// Where the main window's word list comes from: the list it starts with, and the user's own
// lists: "打开字词表…" (a file dialog), a file dropped onto the list, and the list opened last,
// remembered for the next start in the user's config folder. A list is remembered only once it
// loaded without a bad line, so a wrong file does not come back at every start; and a file that
// is no word list leaves the list shown as it was, with a message naming the file and the line.

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QPushButton;
class QWidget;

namespace hemo {

class Notifier;
class WordListLoader;

// The word list to load at start: the one opened last while that file still exists, else `shipped`.
QString start_word_list(const QString &shipped);

class WordListSource : public QObject {
    Q_OBJECT
public:
    // Asks the user for a word-list file; an empty text means cancelled. Tests stand in their own.
    using FileChooser = std::function<QString(QWidget *parent, const QString &start_folder)>;
    static QString choose_with_dialog(QWidget *parent, const QString &start_folder);

    WordListSource(WordListLoader &loader, Notifier &notifier, QWidget *window);

    // Adds the "打开字词表…" button to `button_parent` and accepts files dropped onto `list`.
    QPushButton *attach(QAbstractItemView *list, QWidget *button_parent);
    void set_file_chooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // The list the window starts with: a bad line stops it with the rows before it shown and
    // "请检查数据文件是否配置正确！", as the shipped list always did.
    void start(const QString &path);
    // Shows the file dialog and opens the file chosen.
    void choose_and_open();
    // Replaces the rows of the list with those of the file once the whole file has read well.
    void open(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember_if_loaded();
    void report_bad_file(const QString &fault);

    WordListLoader &loader_;
    Notifier &notifier_;
    QWidget *window_;
    FileChooser chooser_ = choose_with_dialog;
    QString opening_;  // the file being loaded at the user's wish, until it is known to be good
};

}  // namespace hemo
