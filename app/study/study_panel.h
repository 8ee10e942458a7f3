#pragma once
// The study loop in the 听写 tab: the family's children (the choice is remembered), the answer key
// after a dictation (or from 对答案 at any time), 复习 for the words due today and 记录 for a
// child's record. The record is opened when the tab is first shown, not before: a program that
// never studies never makes the file.

#include "app/common/notifier.h"
#include "study/study_record.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;

namespace hemo {

class AnswerKeyPanel;
class PrintTextBox;
class RecordDialog;
class ReviewDialog;

class StudyPanel : public QWidget {
    Q_OBJECT
public:
    // `source` is the edit box whose words are dictated and which 全部加入 fills.
    StudyPanel(PrintTextBox *source, Notifier &notifier, QString record_path = default_study_record_path(),
               QWidget *parent = nullptr);
    ~StudyPanel() override;

    // The answer key for the edit box's words; `how` is what a save records.
    void show_answer_key(StudyHow how);
    void hide_answer_key();
    void save_answers();
    ReviewDialog *show_review();
    RecordDialog *show_record();

    // The record, opened on first use; null while it cannot be used, and the user is told why.
    StudyRecord *record();
    std::optional<StudyChild> chosen_child() const;

signals:
    void answer_key_visible(bool visible);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *make_children_row();
    void fill_children();
    void remember_child();
    void add_child();
    void offer_to_remove_placeholder(StudyRecord &open, const StudyChild &made);
    void rename_child();
    void show_record_problem();
    // The record for a button's work; when it cannot be used, the user is told why.
    StudyRecord *record_for_action();

    PrintTextBox *source_;
    Notifier &notifier_;
    QString record_path_;
    std::unique_ptr<StudyRecord> record_;
    QComboBox *children_ = nullptr;
    QPushButton *add_child_ = nullptr;
    QPushButton *rename_child_ = nullptr;
    AnswerKeyPanel *answer_key_ = nullptr;
    QPointer<ReviewDialog> review_;
    QPointer<RecordDialog> record_dialog_;
};

}  // namespace hemo
