#pragma once
// A child's record as CSV, for a teacher's spreadsheet or a second computer: UTF-8 with a byte
// order mark (so spreadsheet programs take it as UTF-8), a header "word,result,date,how" and one
// answer a line, cells quoted as RFC 4180 says. Reading also takes what a person types or a
// spreadsheet program saves: the header "word,result,date" alone, results right/wrong or 对/错,
// dates as YYYY-MM-DD or ISO date-times, GBK as well as UTF-8 (decided as for a words file).

#include "study/study_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace hemo {

// A results file larger than this is refused before it is read: no child's record comes near it.
inline constexpr qint64 study_csv_byte_limit = 64 * 1024 * 1024;

struct ParsedStudyCsv {
    std::vector<StudyResult> results;
    QString error;  // the first bad line, by its number; nothing is taken then
};

// `now` bounds the dates: an answer cannot come from the future. A word the record would refuse
// (record_word_problem) refuses the file at its line.
ParsedStudyCsv parse_study_csv(const QByteArray &bytes, const QDateTime &now = QDateTime::currentDateTime());

// The file at `path` read and parsed: a regular file of at most study_csv_byte_limit bytes. A
// device, a FIFO or a folder is refused unread; `error` names the file's fault.
ParsedStudyCsv read_study_csv_file(const QString &path, const QDateTime &now = QDateTime::currentDateTime());

// The CSV of `results`. A cell a spreadsheet program would take for a formula (one starting
// with = + - @) gets a leading apostrophe, so it stays text there.
QByteArray study_csv(const std::vector<StudyResult> &results);

}  // namespace hemo
