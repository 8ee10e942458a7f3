#pragma once
// Sets environment variables for the life of the object and puts the earlier values back after.

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace hemo::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

    // An empty optional removes the variable.
    void set(const char *name, std::optional<QByteArray> value)
    {
        saved_.emplace_back(name,
                            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved_;
};

}  // namespace hemo::test
