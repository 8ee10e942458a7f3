#pragma once
// The value model under JsonDocument: an nlohmann ordered_json tree (members keep their order, as
// the members of a script object do) with the script's two extra rules. Every number is a double,
// as in the script. "undefined" (the root after parsing nothing, a member stored from an empty
// expression, a hole in an array) is a discarded value, which no JSON text can produce.
// Internal to the support library: callers use JsonDocument.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace hemo::json_detail {

using Value = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a document may reach. Every walk over a tree (writing,
// copying, freeing) may recurse, so a bound here is what keeps a hostile text from overflowing
// the stack; the dictionary answers nest five or six levels.
constexpr int max_depth = 512;

// Writing an array element past the end fills the gap with holes, as the script does; beyond
// this index the write is ignored instead of allocating a huge array.
constexpr size_t max_array_length = 100000;

inline Value undefined_value()
{
    return Value(Value::value_t::discarded);
}
inline bool is_undefined(const Value &value)
{
    return value.is_discarded();
}
inline bool is_nothing(const Value &value)
{
    return value.is_discarded() || value.is_null();
}

// Nesting depth: 0 for a scalar, 1 + the deepest element for an array or object.
int nesting_depth(const Value &value);

// Strict JSON (RFC 8259) from UTF-8, nesting at most max_depth deep; numbers become doubles and
// a repeated member name keeps its first place and its last value. Nothing on any error.
std::optional<Value> parse_json_value(std::string_view utf8);

// The value of an expression text the script would evaluate: nothing but white space is
// undefined, a JSON text is its value, anything else is nothing (an error).
std::optional<Value> parse_expression(std::string_view utf8);

}  // namespace hemo::json_detail
