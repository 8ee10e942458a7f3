#pragma once
// Rules for the program's SQLite files (the meaning cache, the study record), shared so both
// treat a fault the same way: a database another process holds (busy, locked) is not damaged
// and is left alone; only one SQLite itself reports corrupt, or that is not a database at all,
// is moved aside, under a time-stamped name that never replaces an earlier copy.

#include <QDateTime>
#include <QString>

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

// Moves the database at `path` and its journal files (-wal, -shm, -journal) aside to
// "<path>.broken-<yyyyMMdd-HHmmss>" (with "-2", "-3", ... when that name is taken), so earlier
// copies are all kept. Returns the new path of the database file; empty when it could not move.
QString move_database_aside(const QString &path, const QDateTime &now = QDateTime::currentDateTime());

}  // namespace hemo
