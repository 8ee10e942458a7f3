#pragma once
// Page 2's part of the preview's status line, where the user is looking: while the meanings are
// looked up, a progress bar "正在查询字词意思 n/m"; afterwards, when some words got no meaning,
// how many and why, and the button 重新查询 that asks for just those words again.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace hemo {

class MeaningStatus : public QWidget {
    Q_OBJECT
public:
    explicit MeaningStatus(QWidget *parent = nullptr);

    // Lookups under way: `done` of `total` finished.
    void show_progress(int done, int total);
    // Lookups over: `summary` (empty when every word was answered), and whether to offer the retry.
    void show_result(const QString &summary, bool offer_retry);

    QString summary() const;

signals:
    void retry_requested();

private:
    QProgressBar *progress_ = nullptr;
    QLabel *summary_ = nullptr;
    QPushButton *retry_ = nullptr;
};

}  // namespace hemo
