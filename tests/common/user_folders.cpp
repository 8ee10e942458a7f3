/*
 * The constructor saves each of the four variables' earlier values, makes the matching folder
 * under root_ and points the variable at it; the destructor restores each saved value or unsets
 * the variable.
 */
#include "common/user_folders.h"

#include <QDir>

namespace hemo::test {

TemporaryUserFolders::TemporaryUserFolders()
{
    const std::pair<const char *, QString> variables[] = {
        {"HOME", home()}, {"XDG_CONFIG_HOME", config()}, {"XDG_CACHE_HOME", cache()},
        {"XDG_DATA_HOME", data()}};
    for (const auto &[name, folder] : variables) {
        // A variable that was unset is saved as an empty optional, so restoring it unsets it
        // instead of setting it to an empty value.
        saved_.emplace_back(name,
                            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        QDir().mkpath(folder);
        qputenv(name, folder.toLocal8Bit());
    }
}

TemporaryUserFolders::~TemporaryUserFolders()
{
    for (const auto &[name, value] : saved_) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

}  // namespace hemo::test
