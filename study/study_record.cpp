/*
 * Keeps the study record's children and answers in one SQLite file through StudyDatabase and turns
 * each failure into a state and a message the caller can show. The constructor calls open(), which
 * opens the file, checks it page by page and brings its schema up to date; a file SQLite calls
 * damaged is copied aside by keep_broken_file() and stays closed until start_new() removes it and
 * makes a new one. Every write goes through StudyDatabase::write(), so its checks and statements
 * share one transaction. Reading calls return empty results when the record is not ready and leave
 * their error in last_error_.
 */
#include "study/study_record.h"

#include "config/folders.h"
#include "study/broken_file_copy.h"
#include "study/record_word.h"
#include "study/study_reviews.h"
#include "study/study_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>

#include <algorithm>
#include <memory>
#include <set>

namespace hemo {
namespace {

// The longest name valid_child_name() accepts, counted in QString UTF-16 units.
constexpr int longest_child_name = 20;

StudyError refusal(const QString &message)
{
    // Every validation refusal uses StudyFailure::other, so none of them is ever taken for a busy
    // or damaged file.
    return {StudyFailure::other, message};
}

bool has_control_character(const QString &text)
{
    // Besides control characters, line and paragraph separators are refused, so a name always
    // stays on one line wherever it is shown.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    });
}

StudyError valid_child_name(const QString &name)
{
    // The caller trims the name first, so a name of only spaces ends up here as empty.
    if (name.isEmpty())
        return refusal(QStringLiteral("请输入孩子的名字。"));
    if (name.size() > longest_child_name)
        return refusal(QStringLiteral("孩子的名字最多%1个字。").arg(longest_child_name));
    if (has_control_character(name))
        return refusal(QStringLiteral("孩子的名字不能含有换行、制表符或控制字符。"));
    return {};
}

StudyError valid_result(const StudyResult &result, const QDateTime &now)
{
    // The word is checked trimmed, as record() stores it, but the messages below quote it as
    // given.
    if (const QString problem = record_word_problem(result.word.trimmed()); !problem.isEmpty())
        return refusal(problem + QStringLiteral("，不能记录。"));
    if (!result.at.isValid())
        return refusal(QStringLiteral("“%1”的日期无效。").arg(result.word));
    // Comparing with the caller's `now`, not the clock, lets one fixed instant judge a whole save.
    if (result.at > now)
        return refusal(QStringLiteral("“%1”的日期 %2 在将来，不能记录。")
                           .arg(result.word, result.at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    return {};
}

// A record SQLite is still making is empty for a moment: the file exists before its first page
// is written. Whoever makes a new record holds this lock until the record is whole, so an empty
// file seen under the lock is one that stayed empty, which is damage, not a new record.
std::unique_ptr<QLockFile> lock_while_making(const QString &path)
{
    const QFileInfo info(path);
    // A file that already has bytes was made earlier, so no lock is taken; the null pointer means
    // nothing is held.
    if (info.exists() && info.size() > 0)
        return nullptr;
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".making"));
    // The lock is held until the returned pointer is destroyed, which in open_database() is after
    // migration, so the new record is whole by then.
    lock->tryLock(2000);  // without it (a read-only folder, a stuck lock) the check is only less sure
    return lock;
}

bool is_empty_file(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() == 0;
}

// One answer a word has per time and way of asking: an answer for a (word, time, way) the
// record holds is not added again, whatever its verdict, so an import cannot bring back a
// verdict a corrected answer key replaced. The statements are prepared once per save.
class AnswerWriter {
public:
    // The three queries below are built from database_ in their member initialisers, which is
    // correct only because database_ is declared before them.
    explicit AnswerWriter(StudyDatabase &database) : database_(database) {}

    StudyError write(qint64 child_id, const QString &word, const StudyResult &result, RecordMode mode, bool &added)
    {
        const QString at = study_time_text(result.at);
        const QString how = study_how_name(result.how);
        // Only the oldest matching row, by id, is looked at; its verdict is what gets compared and
        // replaced.
        if (StudyError error = run(find_, QStringLiteral("SELECT id, right FROM results WHERE child_id = ? AND "
                                                         "word = ? AND at = ? AND how = ? ORDER BY id"),
                                   {child_id, word, at, how}))
            return error;
        added = !find_.next();
        if (!added) {
            const qint64 id = find_.value(0).toLongLong();
            const bool same = find_.value(1).toBool() == result.right;
            // The find statement's result is released here, before the update runs on the same
            // connection.
            find_.finish();
            // With keep_earlier, or when the verdicts already agree, nothing is written and the
            // answer counts as already held.
            if (mode == RecordMode::keep_earlier || same)
                return {};
            return run(update_, QStringLiteral("UPDATE OR IGNORE results SET right = ? WHERE id = ?"), {int(result.right), id});
        }
        return run(insert_,
                   QStringLiteral("INSERT OR IGNORE INTO results (child_id, word, at, right, how) VALUES (?, ?, ?, ?, ?)"),
                   {child_id, word, at, int(result.right), how});
    }

private:
    StudyError run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values)
    {
        // The last SQL text a query ran decides the path: the first call for each statement
        // prepares it, and later calls with the same text only bind new values.
        return query.lastQuery() == sql ? database_.run_again(query, values) : database_.run(query, sql, values);
    }

    StudyDatabase &database_;
    QSqlQuery find_ = database_.query();
    QSqlQuery insert_ = database_.query();
    QSqlQuery update_ = database_.query();
};

const QString empty_file_reason = QStringLiteral("学习记录文件是空的（0 字节），不是有效的学习记录。");

}  // namespace

StudyRecord::StudyRecord(const QString &path, Access access) : path_(path), access_(access)
{
    open();
}

StudyError StudyRecord::open_database()
{
    // A read-only open never makes a folder or file; a missing file is refused and an empty one
    // counts as damage, as a held lock would show it.
    if (access_ == Access::read_only) {
        if (!QFileInfo::exists(path_))
            return refusal(QStringLiteral("还没有学习记录：%1").arg(QDir::toNativeSeparators(path_)));
        if (is_empty_file(path_))
            return {StudyFailure::broken, empty_file_reason};
        return database_.open_for_reading(path_);
    }
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return refusal(QStringLiteral("无法创建学习记录的文件夹 %1")
                           .arg(QDir::toNativeSeparators(QFileInfo(path_).absolutePath())));
    const std::unique_ptr<QLockFile> making = lock_while_making(path_);
    // Checked after the lock is taken: an empty file seen now is not one another program is still
    // making.
    if (is_empty_file(path_))
        return {StudyFailure::broken, empty_file_reason};
    StudyError error = database_.open(path_);
    if (!error)
        error = check_whole();
    // Migration runs only when the open and the page check both succeed.
    return error ? error : migrate_study_record(database_);
}

StudyError StudyRecord::check_whole()
{
    QSqlQuery check = database_.query();
    // quick_check reads every page but skips the index cross-checks of integrity_check: it
    // finds what damage does to a file in a fraction of the time.
    StudyError error = database_.run(check, QStringLiteral("PRAGMA quick_check"));
    // quick_check answers a single row "ok" when the file is whole; anything else, or no row at
    // all, is damage, and its first row goes into the message.
    if (!error && (!check.next() || check.value(0).toString() != QStringLiteral("ok")))
        error = {StudyFailure::broken,
                 QStringLiteral("学习记录文件未通过完整性检查：%1").arg(check.value(0).toString())};
    return error;
}

void StudyRecord::open()
{
    // Set first, so every early return below leaves the record not ready.
    state_ = State::unavailable;
    StudyError error = open_database();
    // A read-write open has already done both checks inside open_database(), through check_whole()
    // and migration, so only a read-only open needs them here.
    if (!error && access_ == Access::read_only)
        error = check_whole();
    if (!error && access_ == Access::read_only)
        error = check_version();
    // Only damage keeps a copy; busy and other failures close the connection and leave the file
    // alone.
    if (error.failure == StudyFailure::broken)
        return keep_broken_file(error.message);
    if (error) {
        database_.close();
        problem_ = error.message;
        return;
    }
    state_ = State::ready;
    problem_.clear();
}

// A read cannot bring an older file up to date: it says so rather than misread it.
StudyError StudyRecord::check_version()
{
    StudyError error;
    const int version = study_file_version(database_, error);
    // An error from reading the version is passed on unchanged, and a matching version passes with
    // no error.
    if (error || version == study_schema_version)
        return error;
    if (version < study_schema_version) {
        // An older file (the one the program before kept) is brought up to date once, where its
        // folder can be written, as the window would do; a read never misreads an older file.
        database_.close();
        // access_ is switched only for this one call to open_database(), which then migrates the
        // file, and is put back so the record stays read-only.
        access_ = Access::read_write;
        error = open_database();
        access_ = Access::read_only;
        if (!error)
            return error;
    }
    // Reached by a newer file, or by an older one whose upgrade failed.
    return refusal(QStringLiteral("学习记录的版本（%1）与本程序（%2）不同，请先用禾墨程序窗口打开一次。")
                       .arg(version)
                       .arg(study_schema_version));
}

void StudyRecord::keep_broken_file(const QString &reason)
{
    database_.close();
    const QString shown = QDir::toNativeSeparators(path_);
    const BrokenFileCopy copy = copy_broken_file(path_);
    broken_copy_ = copy.path;
    // With no copy the state is unavailable, not broken, so start_new() refuses and the only bytes
    // of the file are never removed.
    if (broken_copy_.isEmpty()) {
        state_ = State::unavailable;
        problem_ =
            QStringLiteral("%1\n文件 %2 无法复制保存，已原样留下，学习记录暂不可用。").arg(reason, shown);
        return;
    }
    state_ = State::broken;
    problem_ = copy.earlier ? QStringLiteral("%1\n原文件 %2 已原样留下；同样的内容以前已复制到 %3，这次没有再复制。")
                                  .arg(reason, shown, QDir::toNativeSeparators(broken_copy_))
                            : QStringLiteral("%1\n原文件 %2 已原样复制到 %3。")
                                  .arg(reason, shown, QDir::toNativeSeparators(broken_copy_));
}

bool StudyRecord::start_new()
{
    // A record that is not broken, or is read-only, is left as it is and the answer is whether it
    // is ready.
    if (state_ != State::broken || access_ == Access::read_only)
        return state_ == State::ready;
    // The copy holds every byte of the damaged file; only then may the file itself go.
    if (QFileInfo(broken_copy_).size() != QFileInfo(path_).size())
        return false;
    // The -wal and -shm files go too, so SQLite never joins an old journal to the new file.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path_ + suffix);
    broken_copy_.clear();
    open();
    return ready();
}

StudyError StudyRecord::check_child(qint64 child_id)
{
    QSqlQuery query = database_.query();
    if (StudyError error =
            database_.run(query, QStringLiteral("SELECT 1 FROM children WHERE id = ?"), {child_id}))
        return error;
    // Runs inside write() in its callers, so a child removed by another program in the meantime is
    // refused.
    return query.next() ? StudyError{} : refusal(QStringLiteral("没有这个孩子的记录。"));
}

std::vector<StudyChild> StudyRecord::children()
{
    std::vector<StudyChild> found;
    if (!ready())
        return found;
    QSqlQuery query = database_.query();
    // Any error is kept for last_error(); the loop then finds no row and the list comes back
    // empty.
    last_error_ = database_.run(query, QStringLiteral("SELECT id, name FROM children ORDER BY id"));
    while (query.next())
        found.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    return found;
}

std::optional<StudyChild> StudyRecord::child_named(const QString &name)
{
    // The given name is trimmed as add_child() stores names, and the comparison is exact, so case
    // and width must match.
    for (StudyChild &child : children())
        if (child.name == name.trimmed())
            return child;
    return std::nullopt;
}

StudyError StudyRecord::add_child(const QString &name, StudyChild *made)
{
    const QString trimmed = name.trimmed();
    if (StudyError error = valid_child_name(trimmed))
        return error;
    if (!ready())
        return refusal(problem_);
    qint64 id = 0;
    // Looked up inside the transaction: another program may be adding the same child.
    StudyError error = database_.write([&]() -> StudyError {
        QSqlQuery query = database_.query();
        if (StudyError failed =
                database_.run(query, QStringLiteral("SELECT 1 FROM children WHERE name = ?"), {trimmed}))
            return failed;
        if (query.next())
            return refusal(QStringLiteral("已经有叫“%1”的孩子了。").arg(trimmed));
        if (StudyError failed =
                database_.run(query, QStringLiteral("INSERT INTO children (name) VALUES (?)"), {trimmed}))
            return failed;
        // Read inside the transaction, before commit, from the query that ran the insert.
        id = query.lastInsertId().toLongLong();
        return {};
    });
    // The caller's child is filled only after the commit succeeded.
    if (!error && made)
        *made = {id, trimmed};
    return error;
}

StudyError StudyRecord::rename_child(qint64 child_id, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (StudyError error = valid_child_name(trimmed))
        return error;
    if (!ready())
        return refusal(problem_);
    // Keeping the child's own name passes, since the match found is that same child.
    if (const std::optional<StudyChild> other = child_named(trimmed); other && other->id != child_id)
        return refusal(QStringLiteral("已经有叫“%1”的孩子了。").arg(trimmed));
    return database_.write([&]() -> StudyError {
        if (StudyError missing = check_child(child_id))
            return missing;
        return database_.run(QStringLiteral("UPDATE children SET name = ? WHERE id = ?"),
                             {trimmed, child_id});
    });
}

bool StudyRecord::child_is_empty(qint64 child_id)
{
    if (!ready())
        return false;
    QSqlQuery query = database_.query();
    last_error_ = database_.run(query, QStringLiteral("SELECT 1 FROM results WHERE child_id = ? LIMIT 1"), {child_id});
    // On a read error the answer is false, so a child is never called empty when that could not be
    // checked.
    return !last_error_ && !query.next();
}

StudyError StudyRecord::remove_empty_child(qint64 child_id)
{
    if (!ready())
        return refusal(problem_);
    // Asked inside the transaction: another program may be saving answers for the child.
    return database_.write([&]() -> StudyError {
        QSqlQuery query = database_.query();
        if (StudyError error = database_.run(
                query, QStringLiteral("SELECT 1 FROM results WHERE child_id = ? LIMIT 1"), {child_id}))
            return error;
        if (query.next())
            return refusal(QStringLiteral("这个孩子已有学习记录，不能删除。"));
        // Its review rows are deleted before the child row, in the same transaction.
        if (StudyError error = database_.run(QStringLiteral("DELETE FROM reviews WHERE child_id = ?"), {child_id}))
            return error;
        return database_.run(QStringLiteral("DELETE FROM children WHERE id = ?"), {child_id});
    });
}

StudyError StudyRecord::record(qint64 child_id, const std::vector<StudyResult> &results, const QDateTime &now,
                               RecordedCount *count, RecordMode mode)
{
    // Every answer is checked before anything is written, so one bad answer refuses the whole
    // save.
    for (const StudyResult &result : results)
        if (StudyError error = valid_result(result, now))
            return error;
    if (!ready())
        return refusal(problem_);
    RecordedCount counted;
    StudyError error = database_.write([&]() -> StudyError {
        // Reset inside the work, so the counts describe only what this transaction wrote.
        counted = {};
        if (StudyError missing = check_child(child_id))
            return missing;
        std::set<QString> words;
        AnswerWriter writer(database_);
        for (const StudyResult &result : results) {
            const QString word = result.word.trimmed();
            bool added = false;
            if (StudyError failed = writer.write(child_id, word, result, mode, added))
                return failed;
            // Each answer adds one to exactly one of the two counts.
            ++(added ? counted.added : counted.already);
            words.insert(word);
        }
        // Only the words this save touched have their schedules recomputed, inside the same
        // transaction, so answers and reviews commit together.
        return ReviewRefresher(database_).refresh(child_id, words);
    });
    if (!error && count)
        *count = counted;
    return error;
}

StudySummary StudyRecord::summary(qint64 child_id, const QDate &today)
{
    StudySummary summary;
    if (!ready())
        return summary;
    QSqlQuery query = database_.query();
    last_error_ = database_.run(
        query,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(stability > ?), 0) FROM reviews WHERE child_id = ?"),
        {mastered_stability_days, child_id});
    if (query.next()) {
        summary.words_practised = query.value(0).toInt();
        summary.words_mastered = query.value(1).toInt();
    }
    // today minus 29 days up to today gives 30 days, today last; a day with no answers keeps zero
    // counts.
    const QDate first = today.addDays(-29);
    const QString writing = study_how_name(StudyHow::writing);
    for (QDate day = first; day <= today; day = day.addDays(1))
        summary.days.push_back({day});
    // Writing practice is left out here and counted apart below; the upper bound is the day after
    // today, so all of today is included.
    last_error_ =
        database_.run(query,
                      QStringLiteral("SELECT substr(at, 1, 10), SUM(right), COUNT(*) FROM results "
                                     "WHERE child_id = ? AND at >= ? AND at < ? AND how != ? GROUP BY 1"),
                      {child_id, first.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate), writing});
    while (query.next()) {
        // The first ten characters of the time are read as an ISO date, and a row whose day falls
        // outside the 30 slots is skipped.
        const qint64 index = first.daysTo(QDate::fromString(query.value(0).toString(), Qt::ISODate));
        if (index < 0 || index >= qint64(summary.days.size()))
            continue;
        StudyDay &day = summary.days[size_t(index)];
        day.right = query.value(1).toInt();
        // wrong is the day's answers minus its right ones, so right plus wrong equals the day's
        // count.
        day.wrong = query.value(2).toInt() - day.right;
        summary.answers_30_days += query.value(2).toInt();
        summary.right_30_days += day.right;
    }
    last_error_ = database_.run(query,
                                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(right), 0) FROM results "
                                               "WHERE child_id = ? AND at >= ? AND at < ? AND how = ?"),
                                {child_id, first.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate), writing});
    if (query.next()) {
        summary.writing_30_days = query.value(0).toInt();
        summary.writing_right_30_days = query.value(1).toInt();
    }
    return summary;
}

std::vector<StudyResult> StudyRecord::history(qint64 child_id, const QString &word)
{
    std::vector<StudyResult> results;
    if (!ready())
        return results;
    QSqlQuery query = database_.query();
    // An empty word selects every answer of the child; rows are ordered by time, with equal times
    // kept in insertion order by id.
    last_error_ =
        word.isEmpty()
            ? database_.run(query,
                            QStringLiteral("SELECT word, at, right, how FROM results WHERE child_id = ? "
                                           "ORDER BY at, id"),
                            {child_id})
            : database_.run(query,
                            QStringLiteral("SELECT word, at, right, how FROM results WHERE child_id = ? "
                                           "AND word = ? ORDER BY at, id"),
                            {child_id, word});
    // A way of asking the program does not know is read as dictation, not dropped.
    while (query.next())
        results.push_back({query.value(0).toString(), study_time_from_text(query.value(1).toString()),
                           query.value(2).toBool(),
                           study_how_from_name(query.value(3).toString()).value_or(StudyHow::dictation)});
    return results;
}

QString recorded_count_text(const QString &child_name, const RecordedCount &count)
{
    const QString added = QStringLiteral("已为%1记录 %2 条结果").arg(child_name).arg(count.added);
    // With nothing already held, only the number added is given, without the second clause.
    if (count.already == 0)
        return added;
    return added + QStringLiteral("，另有 %1 条已在记录中，没有重复记录").arg(count.already);
}

QString default_study_record_path()
{
    // By the program's name, not the running executable's: hemo and hemo-sheets share one record.
    return user_data_folder() + QStringLiteral("/study.sqlite");
}

}  // namespace hemo
