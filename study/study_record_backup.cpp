// The study record's daily backup.

#include "study/study_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

namespace hemo {
namespace {

constexpr int kept_backups = 7;
const QString backup_prefix = QStringLiteral("study-");
const QString backup_suffix = QStringLiteral(".sqlite");

QString backup_name(const QDate &day)
{
    return backup_prefix + day.toString(Qt::ISODate) + backup_suffix;
}

QDate backup_day(const QString &name)
{
    return QDate::fromString(name.mid(backup_prefix.size(), 10), Qt::ISODate);
}

// A backup is good when it is a whole SQLite file: what a cut-short or emptied copy is not.
bool is_good_backup(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() >= 512 && file.read(16) == QByteArray("SQLite format 3", 16);
}

// A name no other program writing its own backup at the same moment can choose.
QString private_part_name(const QDir &folder, const QString &name)
{
    return folder.filePath(QStringLiteral("%1.part-%2-%3")
                               .arg(name)
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

// Left by a program that ended while writing its backup; an hour is longer than any backup takes.
void remove_stale_parts(const QDir &folder)
{
    const QDateTime hour_ago = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &part : folder.entryInfoList({backup_prefix + QStringLiteral("*.part-*")}, QDir::Files))
        if (part.lastModified() < hour_ago)
            QFile::remove(part.filePath());
}

// Keeps today's backup and the newest others up to kept_backups, by the date in their names.
// Names dated after today come from a clock that was wrong: they are kept among the newest, but
// never at the cost of today's, and the caller hears about them.
QString prune_backups(QDir &folder, const QDate &today)
{
    QStringList others;
    QStringList future;
    for (const QString &name : folder.entryList({backup_prefix + QStringLiteral("*") + backup_suffix}, QDir::Files)) {
        const QDate day = backup_day(name);
        if (!day.isValid() || name != backup_name(day) || day == today)
            continue;
        others << name;
        if (day > today)
            future << name;
    }
    std::sort(others.begin(), others.end(), std::greater<>());  // newest first: ISO dates sort as text
    for (qsizetype i = kept_backups - 1; i < others.size(); ++i)
        folder.remove(others[i]);
    if (future.isEmpty())
        return {};
    return QStringLiteral("备份文件夹里有日期在今天（%1）之后的备份（%2），电脑的日期可能不对。")
        .arg(today.toString(Qt::ISODate), future.join(QStringLiteral("、")));
}

}  // namespace

StudyError StudyRecord::back_up_daily(const QDate &today, QString *warning)
{
    if (!ready())
        return {StudyFailure::other, problem_};
    QDir folder(QFileInfo(path_).absolutePath() + QStringLiteral("/backups"));
    if (!folder.mkpath(QStringLiteral(".")))
        return {StudyFailure::other,
                QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder.path()))};
    const QString target = folder.filePath(backup_name(today));
    if (!is_good_backup(target)) {
        remove_stale_parts(folder);
        if (StudyError error = write_backup(target, private_part_name(folder, backup_name(today))))
            return error;
    }
    const QString note = prune_backups(folder, today);
    if (warning)
        *warning = note;
    return {};
}

// VACUUM INTO writes a consistent copy while other programs keep reading and writing; the copy
// appears under the day's name only when whole. Two programs backing up at once each write their
// own part: the first to finish gives the day's backup, the other finds it there.
StudyError StudyRecord::write_backup(const QString &target, const QString &part)
{
    const QString shown = QDir::toNativeSeparators(target);
    StudyError error = database_.run(QStringLiteral("VACUUM INTO ?"), {part});
    if (!error && !is_good_backup(part))
        error = {StudyFailure::other, QStringLiteral("备份 %1 写得不完整").arg(shown)};
    if (error) {
        QFile::remove(part);
        return error;
    }
    if (is_good_backup(target)) {
        QFile::remove(part);
        return {};
    }
    QFile::remove(target);  // an empty or cut-short backup of the day is replaced
    if (!QFile::rename(part, target) && !is_good_backup(target)) {
        QFile::remove(part);
        return {StudyFailure::other, QStringLiteral("无法保存备份 %1").arg(shown)};
    }
    QFile::remove(part);
    return {};
}

}  // namespace hemo
