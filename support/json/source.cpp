#include "support/json/source.h"

#include "support/text/codec.h"
#include "support/json/access.h"
#include "support/json/text.h"

namespace hemo::json_detail {
namespace {

// A script engine evaluates P alone first. A P that opens with a
// bracket is then an array literal ("[0]" is an array holding 0), and the rest of P is read
// from that literal; its text decides the joining. Names that open P are taken as members of
// the document, never as script globals: there is no script here to hold any.
bool names_something(const Path &path)
{
    const PathStep &first = path.front();
    Value literal =
        Value::array({first.number_literal ? Value(number_of(Value(first.key))) : Value(first.key)});
    const Found found = resolve(literal, Path(path.begin() + 1, path.end()));
    return found.value() != nullptr && !script_text(*found.value()).empty();
}

}  // namespace

std::optional<Path> join(std::string_view gbk_path, Joiner joiner, bool empty_is_root)
{
    if (gbk_path.empty())
        return empty_is_root ? std::optional<Path>(Path{}) : std::nullopt;
    const std::u16string units = codec::gbk_to_utf16(gbk_path);
    if (joiner == Joiner::always_dot)
        return parse_path(units, true);
    if (joiner == Joiner::first_character)
        return parse_path(units, units.front() != u'[');
    const size_t first = units.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos || units[first] != u'[')
        return parse_path(units, true);
    auto path = parse_path(units, false);
    return path && names_something(*path) ? path : std::nullopt;
}

Path element_path(Path path, int index)
{
    path.push_back({std::to_string(index), true});
    return path;
}

std::optional<Value> written_value(std::string_view gbk, bool raw)
{
    if (raw)
        return parse_json_value(codec::gbk_to_utf8(gbk));
    const auto body = parse_quoted_body(codec::gbk_to_utf16(gbk));
    return body ? std::optional<Value>(Value(*body)) : std::nullopt;
}

}  // namespace hemo::json_detail
