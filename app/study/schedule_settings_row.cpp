/*
 * Shows one child's review settings and saves them back to the StudyRecord. The record keeps
 * retention as a fraction, and the box shows it as a whole percent: 0.9 is shown as 90, and 90 is
 * saved as 0.9. refresh() always reads from the record, so the boxes and the parameter label show
 * what was stored, not what was typed. apply() writes both boxes in one call and re-reads on
 * success. changed() is emitted only when the record accepted the values.
 */
#include "app/study/schedule_settings_row.h"

#include "study/fsrs_fit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace hemo {
namespace {

QSpinBox *make_spin_box(const QString &name, int low, int high, const QString &suffix, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSuffix(suffix);
    return box;
}

}  // namespace

// Without a fit, the label names the number of answers fsrs_fit_min_answers needs. With one, it
// shows fitted_answers and entries 0 and 2 of the fitted vector with two decimals (1.234 shows as
// "1.23"). It reads index 2, so a fitted vector must hold at least three values.
QString schedule_parameters_text(const ChildSettings &settings)
{
    if (!settings.fitted)
        return QStringLiteral("复习参数：FSRS-6 默认参数（满 %1 次结果后按孩子自己的记录调整起始稳定性）")
            .arg(fsrs_fit_min_answers);
    return QStringLiteral("复习参数：FSRS-6，起始稳定性按孩子自己的 %1 次结果调整：第一次写错 %2 天（w0），"
                          "第一次写对 %3 天（w2）；其余为默认参数")
        .arg(settings.fitted_answers)
        .arg((*settings.fitted)[0], 0, 'f', 2)
        .arg((*settings.fitted)[2], 0, 'f', 2);
}

ScheduleSettingsRow::ScheduleSettingsRow(StudyRecord &record, qint64 child_id, Notifier &notifier,
                                         QWidget *parent)
    : QWidget(parent), record_(record), child_id_(child_id), notifier_(notifier)
{
    // The bounds are retention_min and retention_max scaled to whole percent and rounded, so the
    // box can never offer a value outside what the record accepts.
    retention_ = make_spin_box(QStringLiteral("数值框_记得的把握"), qRound(retention_min * 100),
                               qRound(retention_max * 100), QStringLiteral("%"), this);
    retention_->setToolTip(QStringLiteral("复习那天希望还记得的把握：越高，复习越勤"));
    max_interval_ = make_spin_box(QStringLiteral("数值框_最长间隔"), max_interval_min, max_interval_max,
                                  QStringLiteral(" 天"), this);
    auto *apply_button = new QPushButton(QStringLiteral("应用"), this);
    apply_button->setObjectName(QStringLiteral("按钮_应用复习设置"));
    parameters_ = new QLabel(this);
    parameters_->setObjectName(QStringLiteral("标签_复习参数"));
    parameters_->setWordWrap(true);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("复习时记得的把握："), this));
    row->addWidget(retention_);
    row->addWidget(new QLabel(QStringLiteral("最长间隔："), this));
    row->addWidget(max_interval_);
    row->addWidget(apply_button);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(parameters_);
    connect(apply_button, &QPushButton::clicked, this, &ScheduleSettingsRow::apply);
    // The ranges are set first because QSpinBox clamps setValue to its range; a stored value would
    // be cut if refresh ran before them.
    refresh();
}

void ScheduleSettingsRow::refresh()
{
    const ChildSettings settings = record_.child_settings(child_id_);
    retention_->setValue(qRound(settings.retention * 100));
    max_interval_->setValue(settings.max_interval);
    parameters_->setText(schedule_parameters_text(settings));
}

bool ScheduleSettingsRow::apply()
{
    // A StudyError that converts to true means the record refused. The boxes then keep the user's
    // unsaved values, because refresh() is skipped.
    if (const StudyError error =
            record_.set_review_settings(child_id_, retention_->value() / 100.0, max_interval_->value())) {
        notifier_.notify(QStringLiteral("复习设置没有保存：%1").arg(error.message));
        return false;
    }
    // Re-reading after a save shows any value the record adjusted and updates the parameter label.
    refresh();
    Q_EMIT changed();
    return true;
}

}  // namespace hemo
