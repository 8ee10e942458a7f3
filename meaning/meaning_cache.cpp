#include "meaning/meaning_cache.h"

#include "config/database_files.h"
#include "config/folders.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cstdio>

namespace hemo {
namespace {

// Another program (hemo-sheets beside the window) may be writing, which takes a moment; one
// that holds the database longer makes this run do without the cache rather than wait on.
const QString connect_options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");

QString new_connection_name()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("hemo-meaning-cache-%1").arg(++counter);
}

QByteArray bytes_of(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

void report(const QString &line)
{
    std::fprintf(stderr, "hemo: %s\n", line.toLocal8Bit().constData());
}

DatabaseFault fault_of(const QSqlError &error)
{
    const DatabaseFault fault = database_fault(error.nativeErrorCode());
    return fault == DatabaseFault::none ? DatabaseFault::other : fault;
}

// Whether the database answers and holds (or now holds) the table, intact; if not, why.
DatabaseFault prepare(QSqlDatabase &database)
{
    if (!database.open())
        return fault_of(database.lastError());
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return fault_of(query.lastError());
    if (query.value(0).toString() != QStringLiteral("ok"))
        return DatabaseFault::corrupt;
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meanings ("
                                   "word BLOB PRIMARY KEY, text BLOB NOT NULL, fetched INTEGER NOT NULL)")))
        return fault_of(query.lastError());
    return DatabaseFault::none;
}

}  // namespace

MeaningCache::MeaningCache(const QString &path) : path_(path), connection_(new_connection_name())
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const DatabaseFault fault = open();
    if (fault == DatabaseFault::none)
        return;
    close();
    if (fault == DatabaseFault::busy) {
        // Busy is not damage: the file is left as it is for the program that holds it.
        report(QStringLiteral("the meaning cache %1 is in use by another program; meanings are not cached this time")
                   .arg(path_));
        return;
    }
    if (fault == DatabaseFault::other) {
        report(QStringLiteral("the meaning cache %1 cannot be used; meanings are not cached").arg(path_));
        return;
    }
    // Kept for whoever wants to look at it, beside every earlier copy; the cache starts afresh.
    const QString aside = move_database_aside(path_);
    const bool reopened = !aside.isEmpty() && open() == DatabaseFault::none;
    report(reopened ? QStringLiteral("the meaning cache %1 is damaged; moved aside to %2 and started anew")
                          .arg(path_, aside)
                    : QStringLiteral("the meaning cache %1 is damaged and cannot be replaced; meanings are not cached")
                          .arg(path_));
    if (!reopened)
        close();
}

MeaningCache::~MeaningCache()
{
    close();
}

DatabaseFault MeaningCache::open()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path_);
    database.setConnectOptions(connect_options);
    const DatabaseFault fault = prepare(database);
    usable_ = fault == DatabaseFault::none;
    return fault;
}

void MeaningCache::close()
{
    usable_ = false;
    {
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        if (database.isOpen())
            database.close();
    }  // the last handle goes before the connection is removed
    QSqlDatabase::removeDatabase(connection_);
}

std::optional<CachedMeaning> MeaningCache::find(std::string_view word) const
{
    if (!usable_)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Measured by SQLite, so an over-long text is never loaded at all.
    query.prepare(QStringLiteral("SELECT text, fetched FROM meanings WHERE word = ? AND length(text) <= ?"));
    query.addBindValue(bytes_of(word));
    query.addBindValue(qlonglong(meaning_cache_max_bytes));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return CachedMeaning{query.value(0).toByteArray().toStdString(), query.value(1).toLongLong()};
}

void MeaningCache::store(std::string_view word, std::string_view text, std::int64_t fetched)
{
    if (!usable_ || text.size() > meaning_cache_max_bytes)
        return;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meanings (word, text, fetched) VALUES (?, ?, ?)"));
    query.addBindValue(bytes_of(word));
    query.addBindValue(bytes_of(text));
    query.addBindValue(qlonglong(fetched));
    query.exec();  // a cache that cannot be written is only a cache that misses next time
}

QString default_meaning_cache_path()
{
    // The program's cache folder by its own name, not the running executable's, so hemo and
    // hemo-sheets share one cache.
    return cache_folder() + QStringLiteral("/meanings.sqlite");
}

}  // namespace hemo
