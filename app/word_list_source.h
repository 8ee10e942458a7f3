#pragma once
// The user's own word lists for the main window: "打开字词表…" (a file dialog), a file dropped
// onto the list, and the list opened last, remembered for the next start in the user's config
// folder. A list is remembered only once it loaded without a bad line, so a wrong file does not
// come back at every start.

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QPushButton;
class QWidget;

namespace hemo {

class WordListLoader;
class WordListModel;

// The word list to load at start: the one opened last while that file still exists, else `shipped`.
QString start_word_list(const QString &shipped);

class WordListSource : public QObject {
    Q_OBJECT
public:
    // Asks the user for a word-list file; an empty text means cancelled. Tests stand in their own.
    using FileChooser = std::function<QString(QWidget *parent, const QString &start_folder)>;
    static QString choose_with_dialog(QWidget *parent, const QString &start_folder);

    WordListSource(WordListLoader &loader, WordListModel &model, QWidget *window);

    // Adds the "打开字词表…" button to `button_parent` and accepts files dropped onto `list`.
    QPushButton *attach(QAbstractItemView *list, QWidget *button_parent);
    void set_file_chooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // Shows the file dialog and opens the file chosen.
    void choose_and_open();
    // Replaces the rows of the list with those of the file.
    void open(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember_if_loaded();

    WordListLoader &loader_;
    WordListModel &model_;
    QWidget *window_;
    FileChooser chooser_ = choose_with_dialog;
    QString opening_;  // the file being loaded at the user's wish, until it is known to be good
};

}  // namespace hemo
