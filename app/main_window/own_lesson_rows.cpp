/*
 * Shows the rows of the list file followed by the rows of the user's own lessons, so one view and
 * its filters cover both. It does this by joining the list model and a second WordListModel in a
 * concatenating proxy. The constructor fills the own rows once, and reload refills them from the
 * own lessons' file.
 */
#include "app/main_window/own_lesson_rows.h"

#include "lessons/own_lessons.h"
#include "wordlist/word_list_model.h"

#include <QConcatenateTablesProxyModel>

namespace hemo {

OwnLessonRows::OwnLessonRows(WordListModel *list, QObject *parent)
    : QObject(parent), own_(new WordListModel(this)), combined_(new QConcatenateTablesProxyModel(this))
{
    combined_->addSourceModel(list);
    combined_->addSourceModel(own_);
    reload();
}

QAbstractItemModel *OwnLessonRows::combined() const
{
    return combined_;
}

void OwnLessonRows::reload()
{
    const LessonFileRead read = read_own_lessons();
    // A read fault returns before anything is cleared, so the own rows from the last good read
    // stay in the list.
    if (!read.fault.isEmpty())
        return;
    std::vector<WordListRow> rows;
    // Each word becomes one row, with its 1-based place in the lesson as text. The third word of a
    // lesson gets "3".
    for (const Lesson &lesson : read.lessons)
        for (qsizetype i = 0; i < lesson.words.size(); ++i)
            rows.push_back({lesson.edition, lesson.grade, lesson.semester, lesson.name, QString::number(i + 1),
                            lesson.words[i]});
    own_->clear();
    own_->append_rows(std::move(rows));
}

}  // namespace hemo
