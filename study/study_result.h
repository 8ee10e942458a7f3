#pragma once
// One answer of a child for one word, as the study record keeps it.

#include <QDateTime>
#include <QString>

#include <optional>

namespace hemo {

// writing: a character written stroke by stroke in the 笔顺 tab's practice, right when no stroke
// was drawn for the child and none came out of order.
enum class StudyHow { dictation, self_check, writing };

struct StudyResult {
    QString word;
    QDateTime at;  // local time, to the second
    bool right = false;
    StudyHow how = StudyHow::dictation;

    bool operator==(const StudyResult &) const = default;
};

// "dictation" / "self-check" / "writing", as the record and its CSV files write them.
QString study_how_name(StudyHow how);
std::optional<StudyHow> study_how_from_name(const QString &name);

// The record's form of a time: ISO 8601 local time to the second ("2026-03-05T19:30:00"), which
// sorts as text in time order.
QString study_time_text(const QDateTime &at);
QDateTime study_time_from_text(const QString &text);

}  // namespace hemo
