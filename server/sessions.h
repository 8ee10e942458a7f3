#pragma once
// The browsers paired with the server. Each holds a session cookie of 128 random bits; a session
// unused for 30 days ends. Every change a browser asks for carries the session's CSRF token,
// which a page of another site cannot read, so such a page cannot make changes in its name.
// Sessions live as long as the server: a restarted server pairs anew.

#include "server/pairing.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace hemo {

struct ServerSession {
    std::string token;  // the cookie's value
    std::string csrf;
};

class Sessions {
public:
    static constexpr std::chrono::hours idle_limit{24 * 30};

    explicit Sessions(ServerClock clock = {});

    ServerSession open();
    // The session of a cookie value, still in use; its idle time starts again.
    std::optional<ServerSession> find(const std::string &token);
    // Every paired browser must pair again.
    void close_all();
    int count();

private:
    struct Entry {
        std::string csrf;
        std::chrono::steady_clock::time_point last_used;
    };
    void drop_idle(std::chrono::steady_clock::time_point now);

    ServerClock clock_;
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

// 128 bits from the system's random source, as 32 hexadecimal digits.
std::string random_token();

// Whether two tokens are equal, in a time that does not tell how much of them matched.
bool same_token(const std::string &a, const std::string &b);

}  // namespace hemo
