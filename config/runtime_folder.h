#pragma once
// A runtime folder of the process's own when the session gives none (root's shell, cron, a
// service): Qt would otherwise warn on stderr about the missing XDG_RUNTIME_DIR on every run, a
// message scripts take for an error and the user can do nothing about.

#include <QTemporaryDir>

#include <memory>

namespace hemo {

class PrivateRuntimeFolder {
public:
    // Makes the folder (owner only, in the temporary folder) and points XDG_RUNTIME_DIR at it,
    // only when XDG_RUNTIME_DIR is unset or empty; call before the application object.
    PrivateRuntimeFolder();
    // Removes the folder with whatever was put in it.
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace hemo
