#pragma once
// Rules for the program's SQLite files (the meaning cache, the study record), shared so both
// treat a fault the same way: a database another process holds (busy, locked) is not damaged
// and is left alone; only one SQLite itself reports corrupt, or that is not a database at all,
// is set aside, under a time-stamped name that never replaces an earlier copy. What is set aside
// and how (moved or copied) is each file's own policy.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace hemo {

enum class DatabaseFault {
    none,
    busy,     // another connection holds a lock: wait or do without it for now
    corrupt,  // SQLite reports the file damaged or not a database: move it aside
    other,    // cannot be opened or written (permissions, a full disk): do without it
};

// The fault behind SQLite's result code, as Qt's QSqlError::nativeErrorCode() gives it ("5",
// "11", extended codes too). An empty code is no fault.
DatabaseFault database_fault(const QString &native_error_code);

// The journal files that belong to a database and go wherever it goes.
QStringList database_journal_suffixes();

// A free name for a damaged copy of `path`: "<path>.broken-<yyyyMMdd-HHmmss>", with "-2", "-3",
// ... when that name or one of its journals is taken, so no earlier copy is ever replaced.
QString free_broken_name(const QString &path, const QDateTime &now);

// The damaged copies set aside for `path` so far (full paths, oldest name first), without their
// journals.
QStringList broken_copies_of(const QString &path);

// Moves the database at `path` and its journal files (-wal, -shm, -journal) aside under
// free_broken_name(), so earlier copies are all kept. Returns the new path of the database file;
// empty when it could not move.
QString move_database_aside(const QString &path, const QDateTime &now = QDateTime::currentDateTime());

}  // namespace hemo
