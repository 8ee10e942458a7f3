#include "common/tiny_disk.h"

#include <QFile>

#include <algorithm>

#include <sys/mount.h>

namespace hemo::test {

TinyDisk::TinyDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = folder_.isValid() && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                                            options.constData()) == 0;
}

TinyDisk::~TinyDisk()
{
    // Lazily: a file a failed test left open must not keep the mount behind.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

void TinyDisk::fill(qint64 keep_free)
{
    QFile filler(file_path(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // A tmpfs counts whole pages; the last partial block may still leave a few bytes.
    while (filler.write("x", 1) == 1) {
    }
    filler.resize(std::max<qint64>(0, filler.size() - keep_free));
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace hemo::test
