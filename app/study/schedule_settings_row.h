#pragma once
// The 记录 view's review settings for one child: the desired chance of recall on a review day
// (70% to 97%), the longest interval, and which FSRS parameters are in use (the defaults, or
// starting stabilities fitted to the child's own answers). 应用 saves them and every word's
// schedule is recomputed.

#include "app/common/notifier.h"
#include "study/study_record.h"

#include <QWidget>

class QLabel;
class QSpinBox;

namespace hemo {

// What the parameter label says about `settings`.
QString schedule_parameters_text(const ChildSettings &settings);

class ScheduleSettingsRow : public QWidget {
    Q_OBJECT
public:
    ScheduleSettingsRow(StudyRecord &record, qint64 child_id, Notifier &notifier, QWidget *parent = nullptr);

    // Shows the settings as the record holds them.
    void refresh();
    // Saves the values of the two boxes; false (and the user told why) when the record refused.
    bool apply();

signals:
    void changed();

private:
    StudyRecord &record_;
    qint64 child_id_;
    Notifier &notifier_;
    QSpinBox *retention_ = nullptr;
    QSpinBox *max_interval_ = nullptr;
    QLabel *parameters_ = nullptr;
};

}  // namespace hemo
