#include "config/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace hemo {
namespace {

QString user_config_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/hemo");
}

// Asks the file system itself: permission bits tell nothing about read-only mounts, ACLs or a
// program run by root.
bool can_create_files_in(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.hemo-write-test-XXXXXX"));
    return probe.open();
}

bool can_write_folder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir() && can_create_files_in(folder);
    // Not there yet: the export makes it, which needs a writable parent.
    return can_create_files_in(info.absolutePath());
}

}  // namespace

QString data_folder(const QString &program_folder)
{
    const QString beside = program_folder + QStringLiteral("/data");
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(program_folder + QStringLiteral("/../share/hemo"));
}

QStringList settings_folders(const QString &program_folder)
{
    return {program_folder, user_config_folder(), QStringLiteral("/etc/hemo")};
}

QString settings_folder(const QString &program_folder)
{
    for (const QString &folder : settings_folders(program_folder))
        // Any kind of file counts: a folder or FIFO named hemo.ini is then refused with a
        // message rather than skipped without a word for a file further down the list.
        if (QFileInfo::exists(folder + QStringLiteral("/hemo.ini")))
            return folder;
    return user_config_folder();
}

QString pdf_export_folder(const QString &program_folder)
{
    const QString beside = program_folder + QStringLiteral("/pdf");
    if (can_write_folder(beside))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/禾墨字帖");
}

QString cache_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/hemo");
}

QString user_data_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/hemo");
}

QString temporary_folder()
{
    return QDir::tempPath();
}

QString remembered_state_file()
{
    return user_config_folder() + QStringLiteral("/state.ini");
}

}  // namespace hemo
