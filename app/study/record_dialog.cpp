#include "app/study/record_dialog.h"

#include "app/study/study_chart.h"
#include "study/study_csv.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

namespace hemo {
namespace {

QString box_text(const ReviewState &state)
{
    return state.mastered ? QStringLiteral("已掌握")
                          : QStringLiteral("第%1盒，%2复习")
                                .arg(state.box)
                                .arg(state.due.toString(QStringLiteral("M月d日")));
}

QString figures_text(const StudySummary &summary)
{
    const QString rate =
        summary.answers_30_days == 0
            ? QStringLiteral("—")
            : QStringLiteral("%1%").arg(qRound(100.0 * summary.right_30_days / summary.answers_30_days));
    return QStringLiteral("练过的字词：%1　　近30天正确率：%2（%3 次中对 %4 次）　　已掌握：%5")
        .arg(summary.words_practised)
        .arg(rate)
        .arg(summary.answers_30_days)
        .arg(summary.right_30_days)
        .arg(summary.words_mastered);
}

QPushButton *make_button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

RecordDialog::RecordDialog(StudyRecord &record, const StudyChild &child, Notifier &notifier, QWidget *parent)
    : QDialog(parent), record_(record), child_(child), notifier_(notifier)
{
    setObjectName(QStringLiteral("窗口_记录"));
    setWindowTitle(QStringLiteral("学习记录 - %1").arg(child.name));
    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("标签_记录概况"));
    chart_ = new StudyChart(this);
    words_ = new QListWidget(this);
    words_->setObjectName(QStringLiteral("列表框_记录字词"));
    history_ = new QListWidget(this);
    history_->setObjectName(QStringLiteral("列表框_字词历史"));
    connect(words_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { show_history(item->data(Qt::UserRole).toString()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(figures_);
    layout->addWidget(new QLabel(QStringLiteral("近30天每天的答题结果（听写和自查）："), this));
    layout->addWidget(chart_, 1);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("字词（双击看历史）："), this));
    left->addWidget(words_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("历史："), this));
    right->addWidget(history_);
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);
    layout->addWidget(make_buttons());
    resize(720, 600);
    refresh();
}

QWidget *RecordDialog::make_buttons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *export_button =
        make_button(QStringLiteral("按钮_导出记录"), QStringLiteral("导出CSV…"), row);
    QPushButton *import_button =
        make_button(QStringLiteral("按钮_导入记录"), QStringLiteral("导入CSV…"), row);
    QPushButton *close = make_button(QStringLiteral("按钮_关闭记录"), QStringLiteral("关闭"), row);
    layout->addWidget(export_button);
    layout->addWidget(import_button);
    layout->addStretch(1);
    layout->addWidget(close);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    connect(export_button, &QPushButton::clicked, this, [this, documents] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出学习记录"),
                                         documents + QStringLiteral("/%1的学习记录.csv").arg(child_.name),
                                         QStringLiteral("CSV 文件 (*.csv)"));
        if (!path.isEmpty())
            export_to(path);
    });
    connect(import_button, &QPushButton::clicked, this, [this, documents] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入学习记录"), documents,
                                                          QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
        if (!path.isEmpty())
            import_from(path);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    return row;
}

void RecordDialog::refresh()
{
    const StudySummary summary = record_.summary(child_.id, QDate::currentDate());
    figures_->setText(figures_text(summary));
    chart_->set_days(summary.days);
    words_->clear();
    for (const WordReview &review : record_.word_reviews(child_.id)) {
        auto *item =
            new QListWidgetItem(QStringLiteral("%1　%2").arg(review.word, box_text(review.state)), words_);
        item->setData(Qt::UserRole, review.word);
    }
}

void RecordDialog::show_history(const QString &word)
{
    history_->clear();
    for (const StudyResult &result : record_.history(child_.id, word))
        history_->addItem(
            QStringLiteral("%1　%2　%3　%4")
                .arg(result.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), word,
                     result.right ? QStringLiteral("对") : QStringLiteral("错"),
                     result.how == StudyHow::self_check ? QStringLiteral("自查") : QStringLiteral("听写")));
}

bool RecordDialog::export_to(const QString &path)
{
    // The file appears whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(study_csv(record_.history(child_.id))) < 0 ||
        !file.commit()) {
        notifier_.notify(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    notifier_.notify(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool RecordDialog::import_from(const QString &path)
{
    // The command line's reader: the same size limit, special files refused, GBK or UTF-8.
    const ParsedStudyCsv parsed = read_study_csv_file(path);
    RecordedCount count;
    StudyError error;
    if (parsed.error.isEmpty())
        error = record_.record(child_.id, parsed.results, QDateTime::currentDateTime(), &count);
    const QString why = parsed.error.isEmpty() ? error.message : parsed.error;
    if (!why.isEmpty()) {
        notifier_.notify(QStringLiteral("没有导入：%1").arg(why));
        return false;
    }
    refresh();
    notifier_.notify(recorded_count_text(child_.name, count) + QStringLiteral("。"));
    return true;
}

}  // namespace hemo
