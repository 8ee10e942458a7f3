#pragma once
// The study record: the family's children, every answer each child gave for each word, each
// word's review schedule (FSRS-6, with the box view beside it) and each child's review settings.
// One SQLite file in the user's data folder, shared safely by every program window and
// hemo-sheets at once: each save is one transaction, and a writer waits up to two seconds for
// another.
//
// Nothing is ever lost: a file SQLite calls damaged is copied aside byte for byte and left in
// place; the record stays closed until the caller, having asked the user, calls start_new().
// Make and use a record on one thread.

#include "study/child_settings.h"
#include "study/study_database.h"
#include "study/study_result.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace hemo {

struct StudyChild {
    qint64 id = 0;
    QString name;

    bool operator==(const StudyChild &) const = default;
};

struct DueWord {
    QString word;
    QDate due;
    double recall = 0;  // the chance of recall on the day asked about

    bool operator==(const DueWord &) const = default;
};

// One word's schedule as the 记录 view and hemo-sheets --word-status show it.
struct WordStatus {
    QString word;
    QDate last_answer;
    QDate due;
    FsrsMemory memory;
    double recall = 0;  // on the day asked about
    BoxState box;       // the box view

    bool mastered() const { return memory.stability > mastered_stability_days; }
};

struct StudyDay {
    QDate day;
    int right = 0;
    int wrong = 0;
};

// What the 记录 view shows of one child.
struct StudySummary {
    int words_practised = 0;  // words with at least one answer
    int words_mastered = 0;  // stability over 90 days
    int answers_30_days = 0;  // dictation and self-check answers in the 30 days up to today
    int right_30_days = 0;
    std::vector<StudyDay> days;  // those answers by day, the 30 days up to today, oldest first, every day present
    // Characters written in the 笔顺 tab's practice in those 30 days, counted apart.
    int writing_30_days = 0;
    int writing_right_30_days = 0;
};

// How many answers a save brought, and how many of them the record held already.
struct RecordedCount {
    int added = 0;
    int already = 0;
};

// A save of answers that were saved before at the same time (an answer key corrected and saved
// again): the verdicts then replace the earlier ones instead of being kept beside them.
enum class RecordMode { keep_earlier, replace_earlier };

class StudyRecord {
public:
    enum class State { ready, broken, unavailable };
    enum class Access { read_write, read_only };

    // Opens (or makes) the record at `path` and brings it to the current version. Read-only
    // opens an existing record and writes nothing, for commands that only read.
    explicit StudyRecord(const QString &path, Access access = Access::read_write);

    State state() const { return state_; }
    bool ready() const { return state_ == State::ready; }
    // Why the record is not ready, for the user; where the damaged file was copied, if it was.
    QString problem() const { return problem_; }
    QString broken_copy() const { return broken_copy_; }
    QString path() const { return path_; }

    // After the user agreed: the damaged file goes (its copy stays) and an empty record is made.
    bool start_new();

    std::vector<StudyChild> children();
    std::optional<StudyChild> child_named(const QString &name);
    // Names are trimmed, 1 to 20 characters without control characters, unique in the family.
    StudyError add_child(const QString &name, StudyChild *made = nullptr);
    StudyError rename_child(qint64 child_id, const QString &name);
    // Whether the child has no answer at all (the placeholder a new record starts with, say).
    bool child_is_empty(qint64 child_id);
    // Removes a child without any answer; a child with answers is refused, never lost.
    StudyError remove_empty_child(qint64 child_id);

    // Records the answers in one transaction, all or none: an answer dated after `now`, or
    // whose word record_word_problem() refuses, refuses the lot. A word has one answer per time
    // and way of asking: an answer the record already holds (the same file imported twice) is
    // kept once, the earlier verdict standing unless `mode` says this save replaces it.
    StudyError record(qint64 child_id, const std::vector<StudyResult> &results,
                      const QDateTime &now = QDateTime::currentDateTime(), RecordedCount *count = nullptr,
                      RecordMode mode = RecordMode::keep_earlier);

    // The words due on or before `today`, most urgent (lowest chance of recall) first.
    std::vector<DueWord> due_words(qint64 child_id, const QDate &today);
    // How many words fall due on each of the `days` days after `today`.
    std::vector<int> due_in_next_days(qint64 child_id, const QDate &today, int days);
    std::optional<WordStatus> word_status(qint64 child_id, const QString &word, const QDate &today);
    StudySummary summary(qint64 child_id, const QDate &today);
    // Every word the child answered, with its schedule on `today`, by word.
    std::vector<WordStatus> word_statuses(qint64 child_id, const QDate &today);

    // The child's review settings (defaults until changed or fitted).
    ChildSettings child_settings(qint64 child_id);
    // The desired retention, 0.7 to 0.97, and the longest interval, 1 to 36500 days (nothing
    // leaves a setting as it is); every word's schedule is recomputed with them.
    StudyError set_review_settings(qint64 child_id, std::optional<double> retention,
                                   std::optional<int> max_interval = std::nullopt);
    // Every answer for the word, oldest first; with an empty word every answer of the child.
    std::vector<StudyResult> history(qint64 child_id, const QString &word = {});

    // Copies the record to backups/study-<date>.sqlite beside it once a day (unless a whole copy
    // of the day is there) and keeps today's and the 6 newest other copies. Returns the error, if
    // any; a failed backup leaves the record as it was. `warning` receives a note when copies
    // are dated after `today` (a clock that is or was wrong), else an empty text.
    StudyError back_up_daily(const QDate &today = QDate::currentDate(), QString *warning = nullptr);

    // The last error of a reading call (which answer empty lists).
    const StudyError &last_error() const { return last_error_; }

private:
    void open();
    StudyError open_database();
    StudyError check_whole();
    StudyError check_version();
    StudyError write_backup(const QString &target, const QString &part);
    void keep_broken_file(const QString &reason);
    StudyError check_child(qint64 child_id);
    std::vector<WordStatus> read_statuses(qint64 child_id, const QDate &today, const QString &where,
                                          std::initializer_list<QVariant> values);

    QString path_;
    Access access_ = Access::read_write;
    StudyDatabase database_;
    State state_ = State::unavailable;
    QString problem_;
    QString broken_copy_;
    StudyError last_error_;
};

// "已为小明记录 2 条结果", with how many the record held already when there were such.
QString recorded_count_text(const QString &child_name, const RecordedCount &count);

// $XDG_DATA_HOME/hemo/study.sqlite
QString default_study_record_path();

}  // namespace hemo
