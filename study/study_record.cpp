#include "study/study_record.h"

#include "config/folders.h"
#include "study/broken_file_copy.h"
#include "study/study_reviews.h"
#include "study/study_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <set>

namespace hemo {
namespace {

constexpr int longest_child_name = 20;
constexpr int longest_word = 32;

StudyError refusal(const QString &message)
{
    return {StudyFailure::other, message};
}

StudyError valid_child_name(const QString &name)
{
    if (name.isEmpty())
        return refusal(QStringLiteral("请输入孩子的名字。"));
    if (name.size() > longest_child_name)
        return refusal(QStringLiteral("孩子的名字最多%1个字。").arg(longest_child_name));
    return {};
}

StudyError valid_result(const StudyResult &result, const QDateTime &now)
{
    if (result.word.trimmed().isEmpty() || result.word.size() > longest_word)
        return refusal(
            QStringLiteral("字词“%1”不能记录：应有1到%2个字。").arg(result.word).arg(longest_word));
    if (!result.at.isValid())
        return refusal(QStringLiteral("“%1”的日期无效。").arg(result.word));
    if (result.at > now)
        return refusal(QStringLiteral("“%1”的日期 %2 在将来，不能记录。")
                           .arg(result.word, result.at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    return {};
}

}  // namespace

StudyRecord::StudyRecord(const QString &path) : path_(path)
{
    open();
}

void StudyRecord::open()
{
    state_ = State::unavailable;
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        problem_ = QStringLiteral("无法创建学习记录的文件夹 %1")
                       .arg(QDir::toNativeSeparators(QFileInfo(path_).absolutePath()));
        return;
    }
    StudyError error = database_.open(path_);
    if (!error) {
        QSqlQuery check = database_.query();
        // quick_check reads every page but skips the index cross-checks of integrity_check: it
        // finds what damage does to a file in a fraction of the time.
        error = database_.run(check, QStringLiteral("PRAGMA quick_check"));
        if (!error && (!check.next() || check.value(0).toString() != QStringLiteral("ok")))
            error = {StudyFailure::broken,
                     QStringLiteral("学习记录文件未通过完整性检查：%1").arg(check.value(0).toString())};
    }
    if (!error)
        error = migrate_study_record(database_);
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

void StudyRecord::keep_broken_file(const QString &reason)
{
    database_.close();
    const QString shown = QDir::toNativeSeparators(path_);
    broken_copy_ = copy_broken_file(path_);
    if (broken_copy_.isEmpty()) {
        state_ = State::unavailable;
        problem_ =
            QStringLiteral("%1\n文件 %2 无法复制保存，已原样留下，学习记录暂不可用。").arg(reason, shown);
        return;
    }
    state_ = State::broken;
    problem_ = QStringLiteral("%1\n原文件 %2 已原样复制到 %3。")
                   .arg(reason, shown, QDir::toNativeSeparators(broken_copy_));
}

bool StudyRecord::start_new()
{
    if (state_ != State::broken)
        return state_ == State::ready;
    // The copy holds every byte of the damaged file; only then may the file itself go.
    if (QFileInfo(broken_copy_).size() != QFileInfo(path_).size())
        return false;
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
    return query.next() ? StudyError{} : refusal(QStringLiteral("没有这个孩子的记录。"));
}

std::vector<StudyChild> StudyRecord::children()
{
    std::vector<StudyChild> found;
    if (!ready())
        return found;
    QSqlQuery query = database_.query();
    last_error_ = database_.run(query, QStringLiteral("SELECT id, name FROM children ORDER BY id"));
    while (query.next())
        found.push_back({query.value(0).toLongLong(), query.value(1).toString()});
    return found;
}

std::optional<StudyChild> StudyRecord::child_named(const QString &name)
{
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
        id = query.lastInsertId().toLongLong();
        return {};
    });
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
    if (const std::optional<StudyChild> other = child_named(trimmed); other && other->id != child_id)
        return refusal(QStringLiteral("已经有叫“%1”的孩子了。").arg(trimmed));
    return database_.write([&]() -> StudyError {
        if (StudyError missing = check_child(child_id))
            return missing;
        return database_.run(QStringLiteral("UPDATE children SET name = ? WHERE id = ?"),
                             {trimmed, child_id});
    });
}

StudyError StudyRecord::record(qint64 child_id, const std::vector<StudyResult> &results, const QDateTime &now)
{
    for (const StudyResult &result : results)
        if (StudyError error = valid_result(result, now))
            return error;
    if (!ready())
        return refusal(problem_);
    return database_.write([&]() -> StudyError {
        if (StudyError missing = check_child(child_id))
            return missing;
        std::set<QString> words;
        QSqlQuery insert = database_.query();
        if (!insert.prepare(QStringLiteral(
                "INSERT OR IGNORE INTO results (child_id, word, at, right, how) VALUES (?, ?, ?, ?, ?)")))
            return study_error_of(insert.lastError());
        for (const StudyResult &result : results) {
            const QString word = result.word.trimmed();
            if (StudyError error =
                    database_.run_again(insert, {child_id, word, study_time_text(result.at),
                                                 int(result.right), study_how_name(result.how)}))
                return error;
            words.insert(word);
        }
        return ReviewRefresher(database_).refresh(child_id, words);
    });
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
    const QDate first = today.addDays(-29);
    const QString writing = study_how_name(StudyHow::writing);
    for (QDate day = first; day <= today; day = day.addDays(1))
        summary.days.push_back({day});
    last_error_ =
        database_.run(query,
                      QStringLiteral("SELECT substr(at, 1, 10), SUM(right), COUNT(*) FROM results "
                                     "WHERE child_id = ? AND at >= ? AND at < ? AND how != ? GROUP BY 1"),
                      {child_id, first.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate), writing});
    while (query.next()) {
        const qint64 index = first.daysTo(QDate::fromString(query.value(0).toString(), Qt::ISODate));
        if (index < 0 || index >= qint64(summary.days.size()))
            continue;
        StudyDay &day = summary.days[size_t(index)];
        day.right = query.value(1).toInt();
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
    while (query.next())
        results.push_back({query.value(0).toString(), study_time_from_text(query.value(1).toString()),
                           query.value(2).toBool(),
                           study_how_from_name(query.value(3).toString()).value_or(StudyHow::dictation)});
    return results;
}

QString default_study_record_path()
{
    // By the program's name, not the running executable's: hemo and hemo-sheets share one record.
    return user_data_folder() + QStringLiteral("/study.sqlite");
}

}  // namespace hemo
