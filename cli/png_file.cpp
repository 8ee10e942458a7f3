#include "cli/png_file.h"

#include "output/whole_write.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace hemo {
namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入图片 %1（%2）").arg(QDir::toNativeSeparators(path), reason);
}

// The encoder writes in small pieces and reports a short write without the system's reason;
// encoded in memory first, the file gets one write whose failure says why.
QByteArray png_bytes(const QImage &page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return page.save(&buffer, "PNG") ? bytes : QByteArray();
}

}  // namespace

QString write_png_file(const QImage &page, const QString &path)
{
    const QByteArray bytes = png_bytes(page);
    if (bytes.isEmpty())
        return failure(path, QStringLiteral("无法编码为PNG"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(path, file.errorString());
    if (!write_whole(file, bytes.constData(), bytes.size())) {
        // Read first: cancelWriting() replaces the reason with its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}

}  // namespace hemo
