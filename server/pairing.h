#pragma once
// Pairing a browser with the server: a 6-digit code shown where the server runs (terminal or
// window), valid ten minutes. Five wrong codes from one address lock that address out for a
// minute, so the million codes cannot be tried out in the code's lifetime.

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace hemo {

using ServerClock = std::function<std::chrono::steady_clock::time_point()>;

enum class PairingAnswer { paired, wrong_code, locked };

class Pairing {
public:
    static constexpr std::chrono::minutes code_lifetime{10};
    static constexpr int tries_before_lock = 5;
    static constexpr std::chrono::minutes lock_time{1};

    // `log` hears of every lock; `clock` stands in for the steady clock in tests.
    explicit Pairing(std::function<void(const QString &line)> log = {}, ServerClock clock = {});

    // The code now valid; a new one once the last has expired.
    QString code();
    // How long the current code stays valid.
    std::chrono::seconds code_time_left();
    // Checks a code typed at `address`.
    PairingAnswer try_code(const std::string &address, const QString &typed);

private:
    struct Tries {
        int wrong = 0;
        std::chrono::steady_clock::time_point locked_until{};
    };
    void renew_if_expired();

    std::function<void(const QString &)> log_;
    ServerClock clock_;
    std::mutex mutex_;
    QString code_;
    std::chrono::steady_clock::time_point expires_{};
    std::map<std::string, Tries> tries_;
};

}  // namespace hemo
