#pragma once
// Points the user's folders (HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
// XDG_DATA_HOME) into a temporary folder for
// the life of the object, so a test never reads or writes the real user's files.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

namespace hemo::test {

class TemporaryUserFolders {
public:
    TemporaryUserFolders();
    ~TemporaryUserFolders();
    TemporaryUserFolders(const TemporaryUserFolders &) = delete;
    TemporaryUserFolders &operator=(const TemporaryUserFolders &) = delete;

    QString home() const { return root_.filePath(QStringLiteral("home")); }
    QString config() const { return root_.filePath(QStringLiteral("config")); }
    QString cache() const { return root_.filePath(QStringLiteral("cache")); }
    QString data() const { return root_.filePath(QStringLiteral("data")); }

private:
    QTemporaryDir root_;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved_;
};

}  // namespace hemo::test
