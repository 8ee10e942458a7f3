#include "output/whole_file.h"

#include "output/whole_write.h"

#include <QDir>

#include <cstdio>

namespace hemo {
namespace {

// A pipe nobody reads would hold the program forever; a reader being started gets this long.
constexpr int pipe_reader_wait_ms = 5000;

}  // namespace

WholeFile::WholeFile(const QString &path, const QString &what_failed)
    : path_(path), what_failed_(what_failed), kind_(output_target(path)), file_(path), stream_(path)
{
}

WholeFile::~WholeFile() = default;  // an uncommitted temporary file goes with file_

QFileDevice &WholeFile::target()
{
    if (kind_.kind == OutputKind::stream)
        return stream_;
    return file_;
}

bool WholeFile::open_stream()
{
    // Unbuffered: the file's own buffer would report a failed flush without its reason.
    if (names_standard_output(path_))
        return stream_.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (kind_.fifo) {
        QString why;
        const int fd = open_pipe_for_writing(path_, pipe_reader_wait_ms, why);
        if (fd < 0) {
            pipe_problem_ = why;
            return false;
        }
        return stream_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    }
    return stream_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WholeFile::open_for_writing()
{
    if (kind_.kind == OutputKind::refused) {
        fail_with_reason(kind_.refusal);
        return false;
    }
    const bool opened = kind_.kind == OutputKind::stream ? open_stream()
                                                         : file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened) {
        fail_with_reason(pipe_problem_.isEmpty() ? target().errorString() : pipe_problem_);
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WholeFile::commit()
{
    if (failed())
        return false;
    if (kind_.kind == OutputKind::stream) {
        stream_.close();  // everything is in already: the writes are unbuffered
    } else if (!file_.commit()) {
        fail_with_reason(file_.errorString());
        return false;
    }
    close();
    return true;
}

bool WholeFile::rewrite_at(qint64 position, const QByteArray &bytes)
{
    if (failed() || !can_rewrite())
        return false;
    const qint64 end = file_.pos();
    if (!file_.seek(position) || !write_whole(file_, bytes.constData(), bytes.size()) || !file_.seek(end)) {
        fail_with_reason(file_.errorString());
        return false;
    }
    return true;
}

void WholeFile::fail(const QString &message)
{
    if (!failed())
        failure_ = message;
    // What went into a device or pipe cannot be taken back; a temporary file can.
    if (kind_.kind != OutputKind::stream)
        file_.cancelWriting();
}

void WholeFile::fail_with_reason(const QString &reason)
{
    fail(QStringLiteral("%1：无法写入文件 %2（%3）").arg(what_failed_, QDir::toNativeSeparators(path_), reason));
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *data, qint64 size)
{
    if (failed())
        return -1;
    if (!write_whole(target(), data, size)) {
        fail_with_reason(target().errorString());
        return -1;
    }
    return size;
}

}  // namespace hemo
