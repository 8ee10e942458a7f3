#pragma once
// What a path given for output names: a regular file (new or existing), written beside and
// renamed over only when complete; a character device or pipe (/dev/null, /dev/stdout, a FIFO,
// or "-" for standard output), written straight into, since renaming over it would replace
// the device itself; or anything else (a folder, a block device, a socket), refused.

#include <QString>

namespace hemo {

enum class OutputKind { file, stream, refused };

struct OutputTarget {
    OutputKind kind = OutputKind::file;
    QString refusal;  // for refused targets: why, as "是一个文件夹"
};

// "-" means standard output.
inline bool names_standard_output(const QString &path)
{
    return path == QStringLiteral("-");
}

OutputTarget output_target(const QString &path);

}  // namespace hemo
