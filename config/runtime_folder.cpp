#include "config/runtime_folder.h"

#include <QDir>
#include <QFile>

namespace hemo {

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/hemo-runtime-XXXXXX"));
    if (!folder_->isValid()) {
        folder_.reset();  // Qt falls back to its own folder, with its warning
        return;
    }
    // Qt accepts a runtime folder only when no one else may enter it.
    QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_->path()));
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (folder_)
        qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace hemo
