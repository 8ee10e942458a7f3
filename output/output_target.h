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
    QString refusal;   // for refused targets: why, as "是一个文件夹"
    bool fifo = false;  // a stream that is a named pipe: opening it waits for a reader
};

// "-" means standard output.
inline bool names_standard_output(const QString &path)
{
    return path == QStringLiteral("-");
}

OutputTarget output_target(const QString &path);

// Opens the named pipe at `path` for writing, waiting up to `wait_ms` for a program to read it
// (a plain open would wait forever). Returns the descriptor, or -1 with `why` set.
int open_pipe_for_writing(const QString &path, int wait_ms, QString &why);

}  // namespace hemo
