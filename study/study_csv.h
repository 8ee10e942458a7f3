#pragma once
// A child's record as CSV, for a teacher's spreadsheet or a second computer: UTF-8 with a byte
// order mark (so spreadsheet programs take it as UTF-8), a header "word,result,date,how" and one
// answer a line. Reading also takes what a person types: the header "word,result,date" alone,
// results right/wrong or 对/错, dates as YYYY-MM-DD or ISO date-times.

#include "study/study_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace hemo {

struct ParsedStudyCsv {
    std::vector<StudyResult> results;
    QString error;  // the first bad line, by its number; nothing is taken then
};

// `now` bounds the dates: an answer cannot come from the future.
ParsedStudyCsv parse_study_csv(const QByteArray &bytes, const QDateTime &now = QDateTime::currentDateTime());

QByteArray study_csv(const std::vector<StudyResult> &results);

}  // namespace hemo
