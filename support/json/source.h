#pragma once
// What a script-based JsonDocument would write into script source, read back without a script:
// a caller's path joined to the root by one of the three joiner rules, and a value written as q V q.
// Inputs are GBK. Internal to the support library.

#include "support/json/path.h"
#include "support/json/value.h"

#include <optional>
#include <string_view>

namespace hemo::json_detail {

// How a caller's path meets the root R (the three joiners).
enum class Joiner {
    first_character,  // R "." P, or R P when P begins with "["
    always_dot,       // R "." P
    evaluation,       // R P when P alone names something (an index in brackets), else R "." P
};

// The steps of the member expression the joiner makes of the path; nothing when that is not an
// expression. An empty path is the root itself with `empty_is_root`, else not an expression.
std::optional<Path> join(std::string_view gbk_path, Joiner joiner, bool empty_is_root = false);

// The path with "[index]" after it.
Path element_path(Path path, int index);

// A value written as q V q: raw off, the body of a single-quoted string literal (escapes read;
// an apostrophe or a line break ends or breaks it: nothing); raw on, a JSON text.
std::optional<Value> written_value(std::string_view gbk, bool raw);

}  // namespace hemo::json_detail
