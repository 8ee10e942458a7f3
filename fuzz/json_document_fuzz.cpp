// libFuzzer target for JsonDocument: parse any bytes, then read and change the document along
// paths taken from the input. Input: "path|path|...\n" followed by the JSON text (GBK bytes);
// without a line feed the whole input is the JSON text and a few fixed paths are used.
// Checks, besides the sanitizers: nothing throws, and to_text is stable (its text parses back
// to a document with the same text).

#include "fuzz/fuzz_checks.h"
#include "support/json/document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using hemo::JsonDocument;

using hemo::fuzz::check;

namespace {

std::vector<std::string_view> split_paths(std::string_view text)
{
    std::vector<std::string_view> paths;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        paths.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            return paths;
        start = bar + 1;
    }
}

// The placeholder of set_value (U+2400) turns into a backslash in to_text; a text that has one
// from the start is the one that may legitimately not read back the same.
bool has_placeholder(std::string_view json)
{
    return json.find("2400") != std::string_view::npos;
}

void check_stable_text(const JsonDocument &document, std::string_view json)
{
    const std::string text = document.to_text();
    if (text.empty() || has_placeholder(json))
        return;
    JsonDocument again;
    again.parse(text);
    check(again.to_text() == text);
}

void read_along(const JsonDocument &document, std::string_view path)
{
    std::vector<std::string> names;
    const int count = document.member_names(names, path);
    check(count == int(names.size()));
    const int type = document.type_of(path);
    check(type >= -1 && type <= 6 && type != 3);
    const std::string raw = document.get_text(path, true);
    if (type == hemo::json_type::array && !path.empty() && path.front() != '[')
        check(!raw.empty() && raw.front() == '[');
    document.get_text(path);
    document.get_json(path);
    document.get_number(path);
    document.get_count(path);
    document.exists(path);
    document.get_element_text(0, path, true);
    document.get_element_text(1, path, false);
    document.get_object(path).to_text();
}

void change_along(JsonDocument &document, std::string_view path)
{
    document.set_value(path, "v\\n'\"");
    document.append("1", path, true);
    document.append(path, path, false);
    document.set_json(path, "[1,{\"a\":[2]}]");
    document.set_value(path, path, true);
    document.set_number(path, 0.1);
    document.remove_element(path);
    document.remove_member(path);
    document.set_root_element(1, path, true);
    document.remove_root_element(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t line_end = input.find('\n');
    const std::string_view json = line_end == std::string_view::npos ? input : input.substr(line_end + 1);
    const std::vector<std::string_view> paths =
        line_end == std::string_view::npos
            ? std::vector<std::string_view>{"", "a", "[0]", "a[0].b", "ret_array[0].add_mean"}
            : split_paths(input.substr(0, line_end));
    JsonDocument document;
    const bool parsed = document.parse(json);
    check(parsed == (document.type_of() != hemo::json_type::nothing));
    check_stable_text(document, json);
    for (const std::string_view path : paths)
        read_along(document, path);
    for (const std::string_view path : paths)
        change_along(document, path);
    document.to_text();
    return 0;
}
