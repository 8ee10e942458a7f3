#include "output/output_target.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <system_error>

namespace hemo {
namespace {

// Names of open descriptors (/dev/stdout, /dev/fd/1, /proc/self/fd/1) lead, through links, to
// whatever the descriptor is open on, which may be a regular file the shell opened: written
// straight too, never replaced.
bool names_a_descriptor(const QString &path)
{
    return path.startsWith(QStringLiteral("/dev/fd/")) || path.startsWith(QStringLiteral("/proc/self/fd/")) ||
           path == QStringLiteral("/dev/stdout") || path == QStringLiteral("/dev/stderr");
}

}  // namespace

OutputTarget output_target(const QString &path)
{
    if (names_standard_output(path) || names_a_descriptor(path))
        return {OutputKind::stream, {}};
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
        return {OutputKind::file, {}};
    case std::filesystem::file_type::character:
        return {OutputKind::stream, {}};
    case std::filesystem::file_type::fifo:
        return {OutputKind::stream, {}, true};
    case std::filesystem::file_type::directory:
        return {OutputKind::refused, QStringLiteral("是一个文件夹")};
    case std::filesystem::file_type::none:
        // Not even its kind can be learnt (a folder on the way that cannot be entered): the
        // write itself will say why.
        return {OutputKind::file, {}};
    default:
        return {OutputKind::refused, QStringLiteral("不是普通文件，也不是字符设备或管道")};
    }
}

int open_pipe_for_writing(const QString &path, int wait_ms, QString &why)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const QDeadlineTimer deadline(wait_ms);
    for (;;) {
        // Without a reader a non-blocking open fails with ENXIO at once instead of waiting.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // writes wait for the reader again
            return fd;
        }
        if (errno != ENXIO) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
        if (deadline.hasExpired()) {
            why = QStringLiteral("等了 %1 秒，没有程序读取这个管道").arg(wait_ms / 1000);
            return -1;
        }
        QThread::msleep(50);
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(wait_ms);
    why = QStringLiteral("不支持命名管道");
    return -1;
#endif
}

}  // namespace hemo
