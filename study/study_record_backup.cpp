// The study record's daily backup.

#include "study/study_record.h"

#include <QDir>
#include <QFileInfo>

namespace hemo {
namespace {

constexpr int kept_backups = 7;

}  // namespace

StudyError StudyRecord::back_up_daily(const QDate &today)
{
    if (!ready())
        return {StudyFailure::other, problem_};
    QDir folder(QFileInfo(path_).absolutePath() + QStringLiteral("/backups"));
    if (!folder.mkpath(QStringLiteral(".")))
        return {StudyFailure::other,
                QStringLiteral("无法创建备份文件夹 %1").arg(QDir::toNativeSeparators(folder.path()))};
    const QString name = QStringLiteral("study-%1.sqlite").arg(today.toString(Qt::ISODate));
    if (!folder.exists(name)) {
        // VACUUM INTO writes a consistent copy while other programs keep reading and writing; the
        // file appears under its name only when complete, so a cut-short backup is never kept.
        const QString partial = folder.filePath(name + QStringLiteral(".part"));
        QFile::remove(partial);
        if (StudyError error = database_.run(QStringLiteral("VACUUM INTO ?"), {partial}))
            return error;
        if (!QFile::rename(partial, folder.filePath(name)))
            return {StudyFailure::other,
                    QStringLiteral("无法保存备份 %1").arg(QDir::toNativeSeparators(folder.filePath(name)))};
    }
    // Dated names sort in time order: the oldest come first.
    QStringList backups = folder.entryList({QStringLiteral("study-*.sqlite")}, QDir::Files, QDir::Name);
    while (backups.size() > kept_backups)
        folder.remove(backups.takeFirst());
    return {};
}

}  // namespace hemo
