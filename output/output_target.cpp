#include "output/output_target.h"

#include <QFile>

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
    case std::filesystem::file_type::fifo:
        return {OutputKind::stream, {}};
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

}  // namespace hemo
