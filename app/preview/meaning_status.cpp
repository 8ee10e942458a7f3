/*
 * A status row under the preview with a progress bar, a summary label and a retry button, all
 * hidden at first. show_progress shows the bar alone, show_result shows the summary and, when
 * asked, the retry button. A click on the button is passed on as the retry_requested signal.
 */
#include "app/preview/meaning_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace hemo {

MeaningStatus::MeaningStatus(QWidget *parent) : QWidget(parent)
{
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("进度条_查询字词意思"));
    // QProgressBar replaces %v with the value and %m with the maximum, as in "3/10".
    progress_->setFormat(QStringLiteral("正在查询字词意思 %v/%m"));
    progress_->setTextVisible(true);
    progress_->setMinimumWidth(220);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("标签_查询结果"));
    retry_ = new QPushButton(QStringLiteral("重新查询"), this);
    retry_->setObjectName(QStringLiteral("按钮_重新查询"));
    retry_->setToolTip(QStringLiteral("只查询未查到释义的字词，并重新生成第 2 页"));
    // A signal-to-signal connection, so listeners hear of the click through this widget's own
    // signal.
    connect(retry_, &QPushButton::clicked, this, &MeaningStatus::retry_requested);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(progress_);
    row->addWidget(summary_);
    row->addWidget(retry_);
    progress_->hide();
    summary_->hide();
    retry_->hide();
}

void MeaningStatus::show_progress(int done, int total)
{
    summary_->hide();
    retry_->hide();
    // With 0 words a range of 0 to 0 would turn the bar into a busy indicator; a maximum of 1
    // shows 0/1 instead.
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(done);
    progress_->show();
}

void MeaningStatus::show_result(const QString &summary, bool offer_retry)
{
    progress_->hide();
    summary_->setText(summary);
    // An empty summary hides the label, leaving only the retry button if it is offered.
    summary_->setVisible(!summary.isEmpty());
    retry_->setVisible(offer_retry);
}

QString MeaningStatus::summary() const
{
    // Reports only what is shown: after show_progress hides the label, the last text set is no
    // longer returned.
    return summary_->isHidden() ? QString() : summary_->text();
}

}  // namespace hemo
