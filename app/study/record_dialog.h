#pragma once
// 记录: one child's study record at a glance: words practised, the right rate over the last 30
// days, words mastered, a chart of answers per day and every word with its next review and its
// chance of recall today (or, in the box view, its box). Double-clicking a word shows its
// history. Below, the child's review settings and the parameters in use. The record travels as
// CSV: export for a teacher or a second computer, import merges without counting an answer twice.

#include "app/common/notifier.h"
#include "study/study_record.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;

namespace hemo {

class ScheduleSettingsRow;
class StudyChart;

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    RecordDialog(StudyRecord &record, const StudyChild &child, Notifier &notifier, QWidget *parent = nullptr);

    // Reads the record again (after an import).
    void refresh();
    // The history of one word, into the history list.
    void show_history(const QString &word);
    // The CSV file operations behind the two buttons, without their file dialogs.
    bool export_to(const QString &path);
    bool import_from(const QString &path);

private:
    QWidget *make_buttons();

    StudyRecord &record_;
    StudyChild child_;
    Notifier &notifier_;
    QLabel *figures_ = nullptr;
    StudyChart *chart_ = nullptr;
    QListWidget *words_ = nullptr;
    QListWidget *history_ = nullptr;
    QCheckBox *box_view_ = nullptr;
    ScheduleSettingsRow *settings_ = nullptr;
};

}  // namespace hemo
