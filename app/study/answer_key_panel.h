#pragma once
// The answer key in the 听写 tab: the dictated words in dictation order, each with its pinyin and a
// check box "写错了". 保存 records the answers for the chosen child; 打印答案 prints the key.

#include "study/study_result.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace hemo {

class AnswerKeyPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnswerKeyPanel(QWidget *parent = nullptr);

    // Shows the words afresh, none ticked; `how` is what a save records.
    void show_words(const QStringList &words, StudyHow how);
    QStringList words() const { return words_; }
    // The answers as ticked now, all at `at`.
    std::vector<StudyResult> answers(const QDateTime &at) const;
    void set_status(const QString &text);
    // After a save: nothing to save again until a tick changes.
    void set_saved(bool saved);
    // When the words shown were first saved: a later save corrects that one.
    std::optional<QDateTime> saved_at() const { return saved_at_; }
    void set_saved_at(const QDateTime &at);

signals:
    void save_requested();
    void closed();

private:
    QWidget *make_buttons();
    void print_key();

    QStringList words_;
    StudyHow how_ = StudyHow::dictation;
    std::optional<QDateTime> saved_at_;
    QTableWidget *table_ = nullptr;
    QPushButton *save_ = nullptr;
    QLabel *status_ = nullptr;
};

}  // namespace hemo
