/*
 * Keeps paired sessions in a map from cookie token to CSRF token and time of last use, all under
 * one mutex. Every open, find and count first drops entries idle longer than idle_limit, so expiry
 * needs no timer.
 */
#include "server/sessions.h"

#include <QRandomGenerator>

#include <array>

namespace hemo {

std::string random_token()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::string token;
    static const char digits[] = "0123456789abcdef";
    // Each 32-bit word becomes eight hex digits, high nibble first, so four words give 32 digits.
    for (quint32 word : words)
        for (int shift = 28; shift >= 0; shift -= 4)
            token += digits[(word >> shift) & 0xf];
    return token;
}

bool same_token(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are OR-ed over every byte instead of returning at the first mismatch, so the
    // time taken depends only on the length.
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

Sessions::Sessions(ServerClock clock)
    : clock_(clock ? std::move(clock) : ServerClock(&std::chrono::steady_clock::now))
{
}

void Sessions::drop_idle(std::chrono::steady_clock::time_point now)
{
    std::erase_if(entries_, [&](const auto &entry) { return now - entry.second.last_used > idle_limit; });
}

ServerSession Sessions::open()
{
    ServerSession session{random_token(), random_token()};
    const std::lock_guard lock(mutex_);
    const auto now = clock_();
    drop_idle(now);
    entries_[session.token] = {session.csrf, now};
    return session;
}

std::optional<ServerSession> Sessions::find(const std::string &token)
{
    const std::lock_guard lock(mutex_);
    const auto now = clock_();
    drop_idle(now);
    const auto found = entries_.find(token);
    // An empty cookie value never yields a session, even if an entry exists under that key.
    if (token.empty() || found == entries_.end())
        return std::nullopt;
    found->second.last_used = now;
    return ServerSession{found->first, found->second.csrf};
}

void Sessions::close_all()
{
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

int Sessions::count()
{
    const std::lock_guard lock(mutex_);
    drop_idle(clock_());
    return int(entries_.size());
}

}  // namespace hemo
