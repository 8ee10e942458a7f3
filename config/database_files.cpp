#include "config/database_files.h"

#include <QFile>

namespace hemo {
namespace {

// SQLite's primary result codes (the low byte of an extended code).
constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_notadb = 26;

QString free_aside_name(const QString &path, const QDateTime &now)
{
    const QString stamp = path + QStringLiteral(".broken-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp;
    for (int n = 2; QFile::exists(name); ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    return name;
}

}  // namespace

DatabaseFault database_fault(const QString &native_error_code)
{
    if (native_error_code.isEmpty())
        return DatabaseFault::none;
    bool number = false;
    const int code = native_error_code.toInt(&number) & 0xFF;
    if (!number)
        return DatabaseFault::other;
    switch (code) {
    case 0:
        return DatabaseFault::none;
    case sqlite_busy:
    case sqlite_locked:
        return DatabaseFault::busy;
    case sqlite_corrupt:
    case sqlite_notadb:
        return DatabaseFault::corrupt;
    default:
        return DatabaseFault::other;
    }
}

QString move_database_aside(const QString &path, const QDateTime &now)
{
    const QString aside = free_aside_name(path, now);
    if (!QFile::rename(path, aside))
        return {};
    // The journals belong to the damaged file: left in place they would be applied to the new one.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    return aside;
}

}  // namespace hemo
