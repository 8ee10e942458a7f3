#include "study/study_database.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace hemo {
namespace {

QString new_connection_name()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("hemo-study-record-%1").arg(++counter);
}

// SQLite's primary result codes, the low byte of an extended code.
constexpr int sqlite_permission = 3;
constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_read_only = 8;
constexpr int sqlite_io_error = 10;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_full = 13;
constexpr int sqlite_cannot_open = 14;
constexpr int sqlite_not_a_database = 26;

const QString busy_options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");

// How long another program may hold the record before a step gives up, as the message says.
constexpr int busy_wait_ms = 2000;

// SQLite's own busy wait does not cover every case: a journal-mode change while another program
// opens the same new file, or a transaction whose snapshot another program's write made stale,
// answer "busy" at once. So a step that meets a busy record is tried again until the wait is up.
StudyError retried_while_busy(const std::function<StudyError()> &step)
{
    const QDeadlineTimer deadline(busy_wait_ms);
    for (;;) {
        StudyError error = step();
        if (error.failure != StudyFailure::busy || deadline.hasExpired())
            return error;
        QThread::msleep(20);
    }
}

}  // namespace

StudyError study_error_of(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == sqlite_busy || code == sqlite_locked)
        return {StudyFailure::busy,
                QStringLiteral("学习记录正被另一个程序使用，等了2秒仍未空出，请稍后再试。")};
    if (code == sqlite_corrupt || code == sqlite_not_a_database)
        return {StudyFailure::broken, QStringLiteral("学习记录文件已损坏：%1").arg(error.databaseText())};
    // The faults a parent can do something about, in words; SQLite's own text only for the rest.
    if (code == sqlite_read_only || code == sqlite_permission)
        return {StudyFailure::other, QStringLiteral("学习记录是只读的，无法写入。")};
    if (code == sqlite_full)
        return {StudyFailure::other, QStringLiteral("磁盘已满，无法写入学习记录。")};
    if (code == sqlite_cannot_open)
        return {StudyFailure::other, QStringLiteral("无法打开学习记录文件。")};
    if (code == sqlite_io_error)
        return {StudyFailure::other, QStringLiteral("读写学习记录文件时出错。")};
    return {StudyFailure::other, QStringLiteral("学习记录出错（%1）。").arg(error.text())};
}

StudyDatabase::~StudyDatabase()
{
    close();
}

StudyError StudyDatabase::connect(const QString &name, const QString &options)
{
    close();
    connection_ = new_connection_name();
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(name);
    database.setConnectOptions(options);
    return database.open() ? StudyError{} : study_error_of(database.lastError());
}

StudyError StudyDatabase::open_for_reading(const QString &path)
{
    if (StudyError error = connect(path, busy_options + QStringLiteral(";QSQLITE_OPEN_READONLY")))
        return error;
    // The first read is where SQLite first looks at the file. A record in WAL mode whose shared-
    // memory file is gone cannot be read in a folder where that file cannot be made; nobody can
    // write there either, so the file is read as it stands.
    StudyError error = retried_while_busy([this] { return run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")); });
    if (error.failure != StudyFailure::other)
        return error;
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    if (connect(uri, busy_options + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")))
        return error;
    return run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) ? error : StudyError{};
}

StudyError StudyDatabase::open(const QString &path)
{
    if (StudyError error = connect(path, busy_options))
        return error;
    // journal_mode answers with a row; the first statement is also where SQLite first reads the
    // file and finds out whether it is a database at all.
    if (StudyError error = retried_while_busy([this] { return run(QStringLiteral("PRAGMA journal_mode=WAL")); }))
        return error;
    // In WAL mode NORMAL loses no committed transaction on a program crash, only on a power cut
    // before the next checkpoint, and saves an fsync on every save.
    return run(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void StudyDatabase::close()
{
    if (connection_.isEmpty())
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        if (database.isOpen())
            database.close();
    }  // the last handle goes before the connection is removed
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

QSqlQuery StudyDatabase::query() const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    return query;
}

StudyError StudyDatabase::run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values)
{
    if (!query.prepare(sql))
        return study_error_of(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() ? StudyError{} : study_error_of(query.lastError());
}

StudyError StudyDatabase::run_again(QSqlQuery &query, std::initializer_list<QVariant> values)
{
    int position = 0;
    for (const QVariant &value : values)
        query.bindValue(position++, value);
    return query.exec() ? StudyError{} : study_error_of(query.lastError());
}

StudyError StudyDatabase::run(const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery q = query();
    return run(q, sql, values);
}

StudyError StudyDatabase::write(const std::function<StudyError()> &work)
{
    // All or nothing, and all again when another program was busy with the record meanwhile.
    return retried_while_busy([this, &work] {
        if (StudyError error = run(QStringLiteral("BEGIN IMMEDIATE")))
            return error;
        StudyError error = work();
        if (!error)
            error = run(QStringLiteral("COMMIT"));
        if (error)
            run(QStringLiteral("ROLLBACK"));
        return error;
    });
}

}  // namespace hemo
