/*
 * Keeps one six-digit code behind a mutex and replaces it lazily, on any call, once it has
 * expired. Wrong codes are counted per address; the fifth since the last lock or success locks
 * that address for lock_time and resets the count, and a correct code removes the address's entry.
 */
#include "server/pairing.h"

#include <QRandomGenerator>

namespace hemo {

Pairing::Pairing(std::function<void(const QString &)> log, ServerClock clock)
    : log_(std::move(log)), clock_(clock ? std::move(clock) : ServerClock(&std::chrono::steady_clock::now))
{
}

void Pairing::renew_if_expired()
{
    const auto now = clock_();
    if (!code_.isEmpty() && now < expires_)
        return;
    // bounded(1000000) gives 0 to 999999, padded to six digits: 42 becomes "000042".
    code_ = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    expires_ = now + code_lifetime;
}

QString Pairing::code()
{
    const std::lock_guard lock(mutex_);
    renew_if_expired();
    return code_;
}

std::chrono::seconds Pairing::code_time_left()
{
    const std::lock_guard lock(mutex_);
    renew_if_expired();
    return std::chrono::duration_cast<std::chrono::seconds>(expires_ - clock_());
}

PairingAnswer Pairing::try_code(const std::string &address, const QString &typed)
{
    const std::lock_guard lock(mutex_);
    renew_if_expired();
    const auto now = clock_();
    // operator[] makes an entry for a new address, and the entry stays until that address pairs.
    Tries &tries = tries_[address];
    if (now < tries.locked_until)
        return PairingAnswer::locked;
    if (typed.trimmed() == code_) {
        tries_.erase(address);
        return PairingAnswer::paired;
    }
    if (++tries.wrong < tries_before_lock)
        return PairingAnswer::wrong_code;
    tries.wrong = 0;
    tries.locked_until = now + lock_time;
    if (log_)
        log_(QStringLiteral("配对码连续输错%1次，已锁定来自 %2 的配对一分钟")
                 .arg(tries_before_lock)
                 .arg(QString::fromStdString(address)));
    return PairingAnswer::locked;
}

}  // namespace hemo
