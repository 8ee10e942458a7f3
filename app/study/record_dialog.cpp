/*
 * Builds the 学习记录 dialog for one child over a shared StudyRecord: a figures line, a 30-day chart,
 * a word list with schedules, a history list and the schedule settings row. refresh rereads
 * today's summary and word statuses and refills the figures, the chart and the word list. It runs
 * at construction, when the box view toggles and when the settings row reports a change. Export
 * writes the child's whole history as CSV through QSaveFile. Import parses a file, records its
 * results, rereads both the lists and the settings, and reports each outcome through the notifier.
 */
#include "app/study/record_dialog.h"

#include "app/study/review_dialog.h"
#include "app/study/schedule_settings_row.h"
#include "app/study/study_chart.h"
#include "study/study_csv.h"

#include <QBoxLayout>
#include <QCheckBox>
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

// Month and day without zero padding, e.g. 3月7日.
QString day_text(const QDate &day)
{
    return day.toString(QStringLiteral("M月d日"));
}

// The box view: the box and its own review day, as the record showed it before the FSRS schedule.
QString box_text(const BoxState &box)
{
    // A mastered word shows only that all six boxes are passed. Otherwise, box 2 due on 5 March
    // reads 第2盒，3月5日复习.
    return box.mastered ? QStringLiteral("六盒已过完")
                        : QStringLiteral("第%1盒，%2复习").arg(box.box).arg(day_text(box.due));
}

QString schedule_text(const WordStatus &status)
{
    return QStringLiteral("%1复习　%2%3")
        .arg(day_text(status.due), recall_text(status.recall),
             status.mastered() ? QStringLiteral("　已掌握") : QString());
}

QString figures_text(const StudySummary &summary)
{
    // With no answers in 30 days the rate shows a dash instead of dividing by zero. Otherwise it
    // is rounded to a whole percent, e.g. 17 right of 20 gives 85%.
    const QString rate =
        summary.answers_30_days == 0
            ? QStringLiteral("—")
            : QStringLiteral("%1%").arg(qRound(100.0 * summary.right_30_days / summary.answers_30_days));
    const QString figures =
        QStringLiteral("练过的字词：%1　　近30天正确率：%2（%3 次中对 %4 次）　　已掌握（稳定性超过90天）：%5")
            .arg(summary.words_practised)
            .arg(rate)
            .arg(summary.answers_30_days)
            .arg(summary.right_30_days)
            .arg(summary.words_mastered);
    // The written characters apart: a stroke drawn for the child is not a dictation mistake.
    return figures + QStringLiteral("\n近30天描写练习：写了 %1 个字，笔笔自己写对、笔顺也对的 %2 个")
                         .arg(summary.writing_30_days)
                         .arg(summary.writing_right_30_days);
}

QString how_text(StudyHow how)
{
    // Dictation, and any value not listed, falls through to 听写.
    switch (how) {
    case StudyHow::self_check:
        return QStringLiteral("自查");
    case StudyHow::writing:
        return QStringLiteral("描写");
    case StudyHow::dictation:
        break;
    }
    return QStringLiteral("听写");
}

QPushButton *make_button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The child is copied into child_, while the record and the notifier are kept by reference and are
// used for as long as the dialog lives.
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
    box_view_ = new QCheckBox(QStringLiteral("按复习盒显示"), this);
    box_view_->setObjectName(QStringLiteral("选择框_复习盒"));
    box_view_->setToolTip(
        QStringLiteral("旧的六个复习盒（1、2、4、7、15、30天）：只是显示，复习日期仍按记得的把握安排"));
    settings_ = new ScheduleSettingsRow(record_, child_.id, notifier_, this);
    // Both the box view and a settings change redraw the word list through refresh.
    connect(box_view_, &QCheckBox::toggled, this, &RecordDialog::refresh);
    connect(settings_, &ScheduleSettingsRow::changed, this, &RecordDialog::refresh);
    // The word is read from the item's UserRole data, not its text, because the text also carries
    // the schedule.
    connect(words_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { show_history(item->data(Qt::UserRole).toString()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(figures_);
    layout->addWidget(new QLabel(QStringLiteral("近30天每天的答题结果（听写和自查）："), this));
    layout->addWidget(chart_, 1);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *words_title = new QHBoxLayout;
    words_title->addWidget(new QLabel(QStringLiteral("字词（双击看历史）："), this));
    words_title->addStretch(1);
    words_title->addWidget(box_view_);
    left->addLayout(words_title);
    left->addWidget(words_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("历史："), this));
    right->addWidget(history_);
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);
    layout->addWidget(settings_);
    layout->addWidget(make_buttons());
    resize(720, 600);
    // Fills the dialog once every widget exists.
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
    // Both file dialogs start in the user's documents folder. The export proposes a file named
    // after the child.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    connect(export_button, &QPushButton::clicked, this, [this, documents] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出学习记录"),
                                         documents + QStringLiteral("/%1的学习记录.csv").arg(child_.name),
                                         QStringLiteral("CSV 文件 (*.csv)"));
        // An empty path means the dialog was cancelled.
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
    // Everything is computed for today, so a dialog left open past midnight shows the new day only
    // after the next refresh.
    const QDate today = QDate::currentDate();
    const StudySummary summary = record_.summary(child_.id, today);
    figures_->setText(figures_text(summary));
    chart_->set_days(summary.days);
    // The word list is rebuilt from scratch. The history list keeps its contents until another
    // double click.
    words_->clear();
    for (const WordStatus &status : record_.word_statuses(child_.id, today)) {
        const QString text = box_view_->isChecked() ? box_text(status.box) : schedule_text(status);
        auto *item = new QListWidgetItem(QStringLiteral("%1　%2").arg(status.word, text), words_);
        item->setData(Qt::UserRole, status.word);
    }
}

void RecordDialog::show_history(const QString &word)
{
    history_->clear();
    // One line per answer: the time to the minute, the word, 对 or 错, and how it was studied.
    for (const StudyResult &result : record_.history(child_.id, word))
        history_->addItem(
            QStringLiteral("%1　%2　%3　%4")
                .arg(result.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), word,
                     result.right ? QStringLiteral("对") : QStringLiteral("错"), how_text(result.how)));
}

bool RecordDialog::export_to(const QString &path)
{
    // The file appears whole or not at all.
    QSaveFile file(path);
    // Open, write and commit run in order and stop at the first failure. A failed open or write
    // never reaches commit, and any failure reports 无法写入 and returns false.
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
    // Results are recorded only when parsing succeeded. A parse error takes precedence over a
    // record error in the message.
    if (parsed.error.isEmpty())
        error = record_.record(child_.id, parsed.results, QDateTime::currentDateTime(), &count);
    const QString why = parsed.error.isEmpty() ? error.message : parsed.error;
    // An empty message from both steps means success.
    if (!why.isEmpty()) {
        notifier_.notify(QStringLiteral("没有导入：%1").arg(why));
        return false;
    }
    // After a successful import the lists and the settings row are reread, and the number of
    // recorded answers is announced with the child's name.
    refresh();
    settings_->refresh();
    notifier_.notify(recorded_count_text(child_.name, count) + QStringLiteral("。"));
    return true;
}

}  // namespace hemo
