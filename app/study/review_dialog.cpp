/*
 * Lists a child's words due today with their recall chance and sums up what falls due over the
 * following week. The constructor asks the record once for today's due words, keeping them in due_
 * in the record's order, and once for the counts of the next seven days. 全部加入 emits add_words with
 * due_ and accepts, while 关闭 rejects. recall_text is shared with the record dialog.
 */
#include "app/study/review_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace hemo {
namespace {

// How many days after today the summary looks ahead.
constexpr int days_ahead = 7;

QString coming_days_text(const std::vector<int> &counts)
{
    // Index 0 is tomorrow and index 1 the day after. From index 2 on, the day is named as i+1 days
    // ahead, so index 4 reads 5天后.
    static const QString names[] = {QStringLiteral("明天"), QStringLiteral("后天")};
    QStringList parts;
    // Days with no due words are left out, e.g. counts {3,0,2} give 接下来：明天 3 个，3天后 2 个。
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            parts << QStringLiteral("%1 %2 个")
                         .arg(i < 2 ? names[i] : QStringLiteral("%1天后").arg(i + 1))
                         .arg(counts[i]);
    // When every count is zero, or there are no counts, a single sentence says nothing is due.
    return parts.isEmpty() ? QStringLiteral("接下来%1天没有要复习的字词。").arg(days_ahead)
                           : QStringLiteral("接下来：%1。").arg(parts.join(QStringLiteral("，")));
}

}  // namespace

QString recall_text(double recall)
{
    // The recall chance is scaled to a rounded percentage, e.g. 0.634 becomes 63%.
    return QStringLiteral("记得的把握 %1%").arg(qRound(recall * 100));
}

ReviewDialog::ReviewDialog(StudyRecord &record, const StudyChild &child, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("窗口_复习"));
    setWindowTitle(QStringLiteral("复习 - %1").arg(child.name));
    const QDate today = QDate::currentDate();
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("列表框_复习字词"));
    for (const DueWord &due : record.due_words(child.id, today)) {
        due_ << due.word;
        list->addItem(QStringLiteral("%1　%2").arg(due.word, recall_text(due.recall)));
    }
    auto *summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("标签_复习提示"));
    summary->setWordWrap(true);
    summary->setText(QStringLiteral("%1今天要复习 %2 个字词。%3")
                         .arg(child.name)
                         .arg(due_.size())
                         .arg(coming_days_text(record.due_in_next_days(child.id, today, days_ahead))));
    auto *add = new QPushButton(QStringLiteral("全部加入"), this);
    add->setObjectName(QStringLiteral("按钮_全部加入"));
    // Adding is disabled when nothing is due today.
    add->setEnabled(!due_.isEmpty());
    add->setToolTip(QStringLiteral("把这些字词加入“字帖”页的编辑框：可以生成字帖、看拼音写词语或听写"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        Q_EMIT add_words(due_);
        // Accepting right after the emit closes the dialog with a positive result once the words
        // have been handed over.
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(420, 460);
}

}  // namespace hemo
