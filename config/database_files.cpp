/*
 * Maps SQLite result codes to faults and moves a damaged database aside together with its
 * journals. free_broken_name probes for a name that neither the copy nor any of its journals would
 * take, so move_database_aside never overwrites an earlier copy. broken_copies_of finds those
 * copies again by the same ".broken-" infix. The journal suffix list is the single source that the
 * name probe, the copy listing and the move all use.
 */
#include "config/database_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hemo {
namespace {

// SQLite's primary result codes (the low byte of an extended code).
constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_notadb = 26;

const QString broken_infix = QStringLiteral(".broken-");

// A name counts as taken when one of its journals exists too, since the journals are renamed under
// that same name alongside the database.
bool name_taken(const QString &name)
{
    if (QFile::exists(name))
        return true;
    for (const QString &suffix : database_journal_suffixes())
        if (QFile::exists(name + suffix))
            return true;
    return false;
}

bool is_journal_name(const QString &name)
{
    for (const QString &suffix : database_journal_suffixes())
        if (name.endsWith(suffix))
            return true;
    return false;
}

}  // namespace

DatabaseFault database_fault(const QString &native_error_code)
{
    if (native_error_code.isEmpty())
        return DatabaseFault::none;
    bool number = false;
    // Extended codes keep the primary code in the low byte: "261" gives 261 & 0xFF = 5, which is
    // busy.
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

QStringList database_journal_suffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

QString free_broken_name(const QString &path, const QDateTime &now)
{
    const QString stamp = path + broken_infix + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp;
    for (int n = 2; name_taken(name); ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    return name;
}

QStringList broken_copies_of(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    QStringList copies;
    // The pattern also matches the copies' own journal files, which are dropped here.
    for (const QString &name :
         folder.entryList({info.fileName() + broken_infix + QLatin1Char('*')}, QDir::Files, QDir::Name))
        if (!is_journal_name(name))
            copies << folder.filePath(name);
    return copies;
}

QString move_database_aside(const QString &path, const QDateTime &now)
{
    const QString aside = free_broken_name(path, now);
    // When the database itself cannot be renamed, nothing moves; a journal whose rename fails
    // stays where it is, with no report.
    if (!QFile::rename(path, aside))
        return {};
    // The journals belong to the damaged file: left in place they would be applied to the new one.
    for (const QString &suffix : database_journal_suffixes())
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    return aside;
}

}  // namespace hemo
