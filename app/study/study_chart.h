#pragma once
// The 记录 view's chart: one bar a day for the last 30 days, right answers in green below the
// wrong ones in red, painted directly. A painted chart needs no charting library for thirty bars
// and looks the same on every machine.

#include "study/study_record.h"

#include <QWidget>

#include <vector>

namespace hemo {

class StudyChart : public QWidget {
    Q_OBJECT
public:
    explicit StudyChart(QWidget *parent = nullptr);

    void set_days(std::vector<StudyDay> days);
    const std::vector<StudyDay> &days() const { return days_; }

    QSize sizeHint() const override { return {560, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<StudyDay> days_;
};

}  // namespace hemo
