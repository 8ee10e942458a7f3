#pragma once
// One connection to the study record's SQLite file, with the few operations the record needs:
// statements with bound values, write transactions, and what a failure means (another program
// holds the file, the file is damaged, anything else). The connection belongs to the thread that
// opened it.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace hemo {

enum class StudyFailure {
    none,
    busy,    // another program holds the file longer than the wait
    broken,  // SQLite's own answer: the file is corrupt or not a database
    other,
};

// A failure and the message for the user (empty when none).
struct StudyError {
    StudyFailure failure = StudyFailure::none;
    QString message;

    explicit operator bool() const { return failure != StudyFailure::none; }
};

class StudyDatabase {
public:
    StudyDatabase() = default;
    ~StudyDatabase();
    StudyDatabase(const StudyDatabase &) = delete;
    StudyDatabase &operator=(const StudyDatabase &) = delete;

    // Opens `path` (made if missing) in WAL mode; a writer in another program is waited for up
    // to two seconds.
    StudyError open(const QString &path);
    // Opens an existing `path` for reading only: nothing is written, not even the journal mode,
    // so a read-only folder or a file another program holds can still be read.
    StudyError open_for_reading(const QString &path);
    void close();
    bool is_open() const { return !connection_.isEmpty(); }

    // Runs `sql` with `values` bound in order; the query is positioned before its first row.
    StudyError run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values = {});
    StudyError run(const QString &sql, std::initializer_list<QVariant> values = {});
    // Runs a query prepared by an earlier run() again with new values: no new prepare, which
    // matters when one save runs the same statement for each of its words.
    StudyError run_again(QSqlQuery &query, std::initializer_list<QVariant> values);
    QSqlQuery query() const;

    // Runs `work` in one write transaction (taken at once, so a second writer waits at the start
    // rather than failing half-way); commits when `work` returns no error, else rolls back.
    StudyError write(const std::function<StudyError()> &work);

private:
    StudyError connect(const QString &name, const QString &options);

    QString connection_;
};

// What a Qt SQL error means for the record.
StudyError study_error_of(const QSqlError &error);

}  // namespace hemo
