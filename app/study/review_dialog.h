#pragma once
// 复习: the chosen child's words due today, the most likely forgotten first, each with its
// chance of recall today, and how many fall due in the next days. 全部加入 hands them to the edit
// box, for a copybook, a sheet or a dictation.

#include "study/study_record.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace hemo {

// A word's chance of recall as the windows show it: "记得的把握 63%".
QString recall_text(double recall);

class ReviewDialog : public QDialog {
    Q_OBJECT
public:
    ReviewDialog(StudyRecord &record, const StudyChild &child, QWidget *parent = nullptr);

    QStringList due_words() const { return due_; }

signals:
    void add_words(const QStringList &words);

private:
    QStringList due_;
};

}  // namespace hemo
