#include "output/whole_file.h"

#include "output/whole_write.h"

#include <QDir>

namespace hemo {

WholeFile::WholeFile(const QString &path) : path_(path), file_(path) {}

WholeFile::~WholeFile() = default;  // an uncommitted temporary file goes with file_

bool WholeFile::open_for_writing()
{
    // Unbuffered: the file's own buffer would report a failed flush without its reason.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail_with_reason(file_.errorString());
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WholeFile::commit()
{
    if (failed())
        return false;
    if (!file_.commit()) {
        fail_with_reason(file_.errorString());
        return false;
    }
    close();
    return true;
}

void WholeFile::fail(const QString &message)
{
    if (!failed())
        failure_ = message;
    file_.cancelWriting();
}

void WholeFile::fail_with_reason(const QString &reason)
{
    fail(QStringLiteral("导出PDF失败：无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(path_), reason));
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *data, qint64 size)
{
    if (failed())
        return -1;
    if (!write_whole(file_, data, size)) {
        fail_with_reason(file_.errorString());
        return -1;
    }
    return size;
}

}  // namespace hemo
