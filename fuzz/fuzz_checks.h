#pragma once
// What every fuzz target shares: a failed check stops the run where the fuzzer sees it, and
// inputs of several parts are split at zero bytes.

#include <cstddef>
#include <string_view>

namespace hemo::fuzz {

inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The text up to the next zero byte; `rest` keeps what follows it (empty after the last part).
inline std::string_view next_part(std::string_view &rest)
{
    const size_t zero = rest.find('\0');
    const std::string_view part = rest.substr(0, zero);
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    return part;
}

} // namespace hemo::fuzz
