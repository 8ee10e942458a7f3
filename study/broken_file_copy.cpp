#include "study/broken_file_copy.h"

#include <QFile>

namespace hemo {
namespace {

QString free_copy_name(const QString &path, const QDateTime &now)
{
    const QString stamped =
        path + QStringLiteral(".broken-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamped;
    for (int n = 2; QFile::exists(name) || QFile::exists(name + QStringLiteral("-wal")); ++n)
        name = stamped + QStringLiteral("-%1").arg(n);
    return name;
}

}  // namespace

QString copy_broken_file(const QString &path, const QDateTime &now)
{
    const QString copy = free_copy_name(path, now);
    if (!QFile::copy(path, copy))
        return {};
    const QString log = path + QStringLiteral("-wal");
    if (QFile::exists(log) && !QFile::copy(log, copy + QStringLiteral("-wal")))
        return {};
    return copy;
}

}  // namespace hemo
