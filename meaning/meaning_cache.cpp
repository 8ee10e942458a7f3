#include "meaning/meaning_cache.h"

#include "config/folders.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cstdio>

namespace hemo {
namespace {

// Another program (hemo-sheets beside the window) may be writing; a short wait, then the cache
// gives way rather than hold a lookup up.
const QString connect_options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=200");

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

// Whether the database answers and holds (or now holds) the table, intact.
bool prepare(QSqlDatabase &database)
{
    if (!database.open())
        return false;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next() ||
        query.value(0).toString() != QStringLiteral("ok"))
        return false;
    return query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meanings ("
                                     "word BLOB PRIMARY KEY, text BLOB NOT NULL, fetched INTEGER NOT NULL)"));
}

}  // namespace

MeaningCache::MeaningCache(const QString &path) : path_(path), connection_(new_connection_name())
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (open())
        return;
    close();
    // Keep the broken file for whoever wants to look at it; the cache starts afresh.
    const QString aside = path_ + QStringLiteral(".broken");
    QFile::remove(aside);
    QFile::rename(path_, aside);
    QFile::remove(path_);
    const bool reopened = open();
    report(reopened ? QStringLiteral("the meaning cache %1 could not be read; moved aside to %2 and started anew")
                          .arg(path_, aside)
                    : QStringLiteral("the meaning cache %1 cannot be used; meanings are not cached").arg(path_));
    if (!reopened)
        close();
}

MeaningCache::~MeaningCache()
{
    close();
}

bool MeaningCache::open()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(path_);
    database.setConnectOptions(connect_options);
    usable_ = prepare(database);
    return usable_;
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
    query.prepare(QStringLiteral("SELECT text, fetched FROM meanings WHERE word = ?"));
    query.addBindValue(bytes_of(word));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return CachedMeaning{query.value(0).toByteArray().toStdString(), query.value(1).toLongLong()};
}

void MeaningCache::store(std::string_view word, std::string_view text, std::int64_t fetched)
{
    if (!usable_)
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
