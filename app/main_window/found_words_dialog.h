#pragma once
// 找到的字词: the words found in a pasted text or read from a picture, as a list of check boxes
// (all ticked, each once, in order; a word with a character the picture reader doubted is
// marked "？"), to add to a lesson or straight into the edit box. Finding and reading run on a
// worker; the picture's reading shows its progress and can be cancelled (取消).

#include "lessons/word_finder.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace hemo {

class FoundWordsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FoundWordsDialog(QWidget *parent = nullptr);
    ~FoundWordsDialog() override;  // cancels and waits for the worker

    // The words of `text`, found again whenever the text changes.
    void find_in_text(const QString &text);
    // Reads the picture, then finds the words of its text.
    void read_picture(const QImage &image);

    QStringList ticked_words() const;
    bool is_busy() const { return busy_; }

signals:
    void add_to_lesson_requested(const QStringList &words);
    void to_edit_box_requested(const QStringList &words);
    // The list shows the words of the text as it stands, or a reading ended (cancelled too).
    void words_shown();

private:
    void make_controls();
    void start_finding();
    void show_words(const FoundWords &found, int generation);
    void show_reading(const QString &text, const QList<bool> &unsure, const QString &fault, bool cancelled);
    void cancel_reading();
    void join_worker();

    QPlainTextEdit *text_ = nullptr;
    QListWidget *words_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLabel *status_ = nullptr;
    QTimer *debounce_ = nullptr;
    QList<bool> unsure_;  // from the picture, while its text is unchanged
    int generation_ = 0;
    bool busy_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::jthread worker_;
};

}  // namespace hemo
