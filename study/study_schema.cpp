/*
 * Creates and upgrades the study record's tables. migrate_study_record does all its work inside
 * one database write. It reads the file's version, refuses a newer file, creates schema_version
 * for a new one, runs each missing step from `migrations` in order, and leaves the current version
 * as the table's only row. The version-3 step rebuilds every child's reviews from the results with
 * ReviewRefresher.
 */
#include "study/study_schema.h"

#include "study/study_reviews.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace hemo {
namespace {

// Stops at the first failing statement and returns its error. Statements before it have already
// run within the caller's write.
StudyError run_all(StudyDatabase &database, const QStringList &statements)
{
    for (const QString &sql : statements)
        if (StudyError error = database.run(sql))
            return error;
    return {};
}

// A new file gets the children and results tables and one default child.
StudyError to_version_1(StudyDatabase &database)
{
    return run_all(
        database,
        {
            QStringLiteral("CREATE TABLE children (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TABLE results (id INTEGER PRIMARY KEY, "
                           "child_id INTEGER NOT NULL REFERENCES children (id), word TEXT NOT NULL, "
                           "at TEXT NOT NULL, right INTEGER NOT NULL)"),
            // A family starts with one child, renamable.
            QStringLiteral("INSERT INTO children (name) VALUES ('孩子1')"),
        });
}

// The version-2 review boxes are filled by version 3, which replaces them: every step to the
// current version runs in one transaction.
StudyError to_version_2(StudyDatabase &database)
{
    return run_all(
        database,
        {
            QStringLiteral("ALTER TABLE results ADD COLUMN how TEXT NOT NULL DEFAULT 'dictation'"),
            // A result is one answer at one time: the same answer twice (an import run again) is kept once.
            QStringLiteral("DELETE FROM results WHERE id NOT IN "
                           "(SELECT MIN(id) FROM results GROUP BY child_id, word, at, right)"),
            QStringLiteral("CREATE UNIQUE INDEX results_once ON results (child_id, word, at, right)"),
            QStringLiteral("CREATE INDEX results_by_time ON results (child_id, at, right)"),
            QStringLiteral("CREATE TABLE reviews (child_id INTEGER NOT NULL REFERENCES children (id), "
                           "word TEXT NOT NULL, box INTEGER NOT NULL, due TEXT, mastered INTEGER NOT NULL, "
                           "PRIMARY KEY (child_id, word)) WITHOUT ROWID"),
            QStringLiteral("CREATE INDEX reviews_by_due ON reviews (child_id, mastered, due)"),
        });
}

// Only children with results get review rows. Their ids are all read before any refresh, so the
// children query is finished before reviews are rewritten.
StudyError refresh_every_child(StudyDatabase &database)
{
    QSqlQuery children = database.query();
    if (StudyError error = database.run(children, QStringLiteral("SELECT DISTINCT child_id FROM results")))
        return error;
    std::vector<qint64> ids;
    while (children.next())
        ids.push_back(children.value(0).toLongLong());
    ReviewRefresher reviews(database);
    for (const qint64 child : ids)
        if (StudyError error = reviews.refresh_child(child))
            return error;
    return {};
}

// The FSRS schedule replaces the boxes' table, which is recomputed from the answers (the boxes
// stay, as the box view); each child gets review settings.
StudyError to_version_3(StudyDatabase &database)
{
    // Dropping the old reviews loses nothing, since refresh_every_child recomputes them from the
    // results. The column defaults of 0.9 and 365 match ScheduleSettings' defaults.
    const StudyError error = run_all(
        database,
        {
            QStringLiteral("DROP TABLE reviews"),
            QStringLiteral("CREATE TABLE reviews (child_id INTEGER NOT NULL REFERENCES children (id), "
                           "word TEXT NOT NULL, last_answer TEXT NOT NULL, stability REAL NOT NULL, "
                           "difficulty REAL NOT NULL, due TEXT NOT NULL, box INTEGER NOT NULL, box_due TEXT, "
                           "PRIMARY KEY (child_id, word)) WITHOUT ROWID"),
            QStringLiteral("CREATE INDEX reviews_by_due ON reviews (child_id, due)"),
            QStringLiteral(
                "CREATE TABLE child_settings (child_id INTEGER PRIMARY KEY REFERENCES children (id), "
                "retention REAL NOT NULL DEFAULT 0.9, max_interval INTEGER NOT NULL DEFAULT 365, "
                "fitted_answers INTEGER NOT NULL DEFAULT 0, initial_again REAL, initial_hard REAL, "
                "initial_good REAL, initial_easy REAL)"),
        });
    // Reviews are rebuilt only once the new tables exist.
    return error ? error : refresh_every_child(database);
}

using Migration = StudyError (*)(StudyDatabase &);
// Indexed by the version a file is at: migrations[0] takes it from 0 to 1, and migrations[2] from
// 2 to 3.
constexpr Migration migrations[study_schema_version] = {to_version_1, to_version_2, to_version_3};

}  // namespace

// Gives 0 when there is no schema_version table. Gives 0 with `error` set when a query fails.
int study_file_version(StudyDatabase &database, StudyError &error)
{
    QSqlQuery query = database.query();
    error = database.run(query,
                         QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_version'"));
    if (error || !query.next() || query.value(0).toInt() == 0)
        return 0;
    error = database.run(query, QStringLiteral("SELECT MAX(version) FROM schema_version"));
    // MAX keeps the answer to one version even if the table held several rows.
    return !error && query.next() ? query.value(0).toInt() : 0;
}

StudyError migrate_study_record(StudyDatabase &database)
{
    return database.write([&database]() -> StudyError {
        StudyError error;
        // Read again inside the transaction: another program may have migrated meanwhile.
        const int version = study_file_version(database, error);
        if (error)
            return error;
        if (version > study_schema_version)
            return {StudyFailure::other,
                    QStringLiteral("学习记录由较新版本的程序写成（版本%1），本程序只认识到版本%2。")
                        .arg(version)
                        .arg(study_schema_version)};
        if (version == 0)
            if (StudyError made =
                    database.run(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")))
                return made;
        // A file at version 1 runs migrations[1], then migrations[2]; a current file runs none.
        for (int step = version; step < study_schema_version; ++step)
            if (StudyError failed = migrations[step](database))
                return failed;
        // Already current: nothing to write.
        if (version == study_schema_version)
            return {};
        // Clearing before the insert leaves exactly one version row.
        if (StudyError cleared = database.run(QStringLiteral("DELETE FROM schema_version")))
            return cleared;
        return database.run(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"),
                            {study_schema_version});
    });
}

}  // namespace hemo
