#pragma once
// Reading a small file named by a setting or a deployment, without trusting what is there:
// a directory, a device such as /dev/zero or a FIFO would fail, grow without bound or hang a
// plain read, and a huge file costs time and memory for nothing.

#include <QByteArray>
#include <QString>

namespace hemo {

constexpr qint64 small_file_max_bytes = 1024 * 1024;

struct SmallFile {
    enum Status { read, missing, refused };
    Status status = missing;
    QByteArray content;  // when read
    QString problem;     // when refused: why, for a message after the file's name
};

// Reads `path` when it is a regular file of at most `max_bytes`.
SmallFile read_small_file(const QString &path, qint64 max_bytes = small_file_max_bytes);

}  // namespace hemo
