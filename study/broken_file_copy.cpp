/*
 * Keeps a damaged file and its "-wal" log by copying both beside it, unless an earlier copy from
 * broken_copies_of already holds the same bytes for both. same_bytes makes that comparison, and
 * free_broken_name supplies the new name.
 */
#include "study/broken_file_copy.h"

#include "config/database_files.h"

#include <QFile>
#include <QFileInfo>

namespace hemo {
namespace {

const QString log_suffix = QStringLiteral("-wal");

// Compared in pieces: a damaged record may be large, and only equal sizes get this far.
bool same_bytes(const QString &a, const QString &b)
{
    // Both missing counts as equal, so a file with no log matches a copy that has none.
    const bool a_exists = QFile::exists(a);
    if (a_exists != QFile::exists(b))
        return false;
    if (!a_exists)
        return true;
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 piece = 1024 * 1024;
    // Sizes are already equal, so any piece that differs, or a second file that ends later, means
    // different bytes.
    while (!first.atEnd())
        if (first.read(piece) != second.read(piece))
            return false;
    return second.atEnd();
}

QString earlier_copy_of(const QString &path)
{
    for (const QString &copy : broken_copies_of(path))
        if (same_bytes(path, copy) && same_bytes(path + log_suffix, copy + log_suffix))
            return copy;
    return {};
}

}  // namespace

BrokenFileCopy copy_broken_file(const QString &path, const QDateTime &now)
{
    if (const QString earlier = earlier_copy_of(path); !earlier.isEmpty())
        return {earlier, true};
    const QString copy = free_broken_name(path, now);
    if (!QFile::copy(path, copy))
        return {};
    // If the log copy fails, the main copy stays on disk but the result reports no copy.
    if (QFile::exists(path + log_suffix) && !QFile::copy(path + log_suffix, copy + log_suffix))
        return {};
    return {copy, false};
}

}  // namespace hemo
