#pragma once
// The path syntax of JsonDocument: the script member expressions callers write after the root
// name, read by our own small parser instead of a script engine. A path is a chain of member
// names: an identifier ("ret_array", "拼音"), ".name", "[index]" or "['name']"/["name"] with
// the script's string escapes; white space may stand between the parts. Nothing else of the
// script language is accepted. Internal to the support library.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hemo::json_detail {

struct PathStep {
    std::string key;              // UTF-8 member name; an index in its decimal form ("0", "-1")
    bool number_literal = false;  // written as a number in brackets rather than as a name
};
using Path = std::vector<PathStep>;

// Reads the accessors of a path that follows the root name. With `after_dot` the text stands
// after "R." and so must open with a name; without, it stands right after "R" and must open with
// "[". Nothing when the text is not a path (an empty text included: the callers decide where an
// empty path means the root).
std::optional<Path> parse_path(std::u16string_view text, bool after_dot);

// The body of a single-quoted script string literal, as the script-engine setters wrote a value with
// raw off ("'" V "'"): escape sequences are read as the script reads them; an apostrophe or a
// line break in the body would end or break the literal, so it gives nothing. Result in UTF-8.
std::optional<std::string> parse_quoted_body(std::u16string_view body);

// The array index a member name stands for: "0" or a decimal without leading zeros, below 2^32 - 1.
std::optional<size_t> array_index(std::string_view key);

}  // namespace hemo::json_detail
