#include "config/small_file.h"

#include <QFile>
#include <QFileInfo>

namespace hemo {
namespace {

SmallFile refused(const QString &problem)
{
    return {SmallFile::refused, {}, problem};
}

QString too_large(qint64 max_bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    return max_bytes % megabyte == 0 ? QStringLiteral("is larger than %1 MB").arg(max_bytes / megabyte)
                                     : QStringLiteral("is larger than %1 bytes").arg(max_bytes);
}

}  // namespace

SmallFile read_small_file(const QString &path, qint64 max_bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Asked before opening: opening a FIFO already waits for a writer.
    if (!info.isFile())
        return refused(QStringLiteral("is not a regular file"));
    if (info.size() > max_bytes)
        return refused(too_large(max_bytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    // The file may have grown since it was measured.
    QByteArray content = file.read(max_bytes + 1);
    if (content.size() > max_bytes)
        return refused(too_large(max_bytes));
    return {SmallFile::read, std::move(content), {}};
}

}  // namespace hemo
