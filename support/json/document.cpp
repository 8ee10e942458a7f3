/*
 * Implements JsonDocument over a shared State that holds one Value tree. Each call turns its GBK
 * path into steps with join, reads or writes the tree through resolve, assign, remove or append,
 * and sends text back out through to_gbk. Every public body runs inside guarded, so any exception
 * ends as that method's fallback: empty text, 0, false, or no change. reset_engine and parse put a
 * new State in state_, which detaches this document from copies that shared the old one. Apart
 * from reset_engine, the operations do nothing while state_ is null, as in a moved-from document.
 */
#include "support/json/document.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"
#include "support/json/access.h"
#include "support/json/source.h"
#include "support/json/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace hemo {

using namespace json_detail;

// Held through shared_ptr, so copies of a JsonDocument work on this one tree; the root starts as
// an empty object.
struct JsonDocument::State {
    Value root = Value::object();
};

namespace {

// Where a stored backslash waits until to_text (the script engine kept it as U+2400).
constexpr std::string_view backslash_placeholder = "\xE2\x90\x80";

// Calls body and returns its result; the caller's fallback ("", 0, false, json_type::other) is
// returned only when body throws.
template <typename Result, typename Body> Result guarded(Result fallback, Body &&body) noexcept
{
    try {
        return body();
    } catch (...) {  // nothing escapes: bad_alloc and nlohmann's errors end as the empty result
        return fallback;
    }
}

// The same for bodies with no result: a throw just ends the body, and nothing is reported.
template <typename Body> void guarded(Body &&body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

std::string to_gbk(std::string_view utf8)
{
    return codec::utf8_to_gbk(utf8);
}

// Byte-wise replacement, right for UTF-8 (no character contains the bytes of another), unlike
// the GBK text helpers.
std::string replace_all(std::string text, std::string_view what, std::string_view replacement)
{
    // The search resumes after the inserted replacement, so a replacement that contains `what` is
    // not scanned again: replacing a backslash with the three-byte placeholder moves the search
    // from at to at + 3.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + replacement.size()))
        text.replace(at, what.size(), replacement);
    return text;
}

std::string raw_text(const Found &found)
{
    // Gives the JSON of whatever the path reached, including computed values such as a string's
    // length; a failed or missing path gives "".
    return found.value() != nullptr ? to_gbk(stringify(*found.value())) : std::string();
}

std::string plain_text(const Found &found)
{
    const Value *value = found.value();
    if (value == nullptr)
        return {};
    // Numbers take the "%.13g" form here, so 0.30000000000000004 reads back as "0.3"; every other
    // value uses the script's text form.
    return to_gbk(value->is_number() ? g13_number_text(value->get<double>()) : script_text(*value));
}

// "到整数" of the index text of remove_element: leading digits with an optional sign, else 0.
int leading_integer(std::string_view text)
{
    // Only spaces are skipped and only one '+' is dropped; from_chars takes a leading '-' itself
    // and stops at the first non-digit, so "12x" gives 12 and "abc" leaves value at 0.
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start + (text[start] == '+' ? 1 : 0));
    long long value = 0;
    // On overflow, from_chars leaves value unchanged, so a 20-digit text gives 0, while
    // "5000000000" fits in long long and is clamped to INT_MAX.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int count_of(const Value &value)
{
    // Arrays count their elements, and an object counts only through a "length" member; the count
    // is truncated toward zero, so a length of 3.9 gives 3.
    double count = 0;
    if (value.is_array())
        count = double(value.size());
    else if (value.is_object() && value.contains("length"))
        count = number_of(value["length"]);  // the script reads c.length of any object
    // NaN must be caught here: clamp passes NaN through, and converting NaN to int is undefined
    // behaviour.
    if (std::isnan(count))
        return 0;
    return int(std::clamp(std::trunc(count), double(INT_MIN), double(INT_MAX)));
}

// The names a script's for-in loop lists: an object's members in order, an array's indexes
// (holes left out); nothing for anything else.
std::vector<std::string> names_of(const Found &found)
{
    std::vector<std::string> names;
    // Only values inside the tree have names; a computed value such as a length lists nothing.
    const Value *value = found.kind == Found::Kind::in_tree ? found.node : nullptr;
    if (value != nullptr && value->is_object()) {
        for (const auto &member : value->items())
            names.push_back(to_gbk(member.key()));
    } else if (value != nullptr && value->is_array()) {
        for (size_t i = 0; i < value->size(); ++i)
            if (!is_undefined((*value)[i]))
                names.push_back(std::to_string(i));
    }
    return names;
}

int type_code(const Found &found)
{
    // A failed resolve (a path through a missing member) is other, and a missing last member or a
    // null is nothing; whatever is left after the scalar tests is an array or else an object.
    if (found.kind == Found::Kind::failed)
        return json_type::other;
    const Value *value = found.value();
    if (value == nullptr || is_nothing(*value))
        return json_type::nothing;
    if (value->is_boolean())
        return json_type::boolean;
    if (value->is_number())
        return json_type::number;
    if (value->is_string())
        return json_type::string;
    return value->is_array() ? json_type::array : json_type::object;
}

}  // namespace

JsonDocument::JsonDocument() noexcept
{
    reset_engine();
}

JsonDocument::~JsonDocument() = default;

void JsonDocument::reset_engine() noexcept
{
    // make_shared runs before the assignment, so if the allocation throws, state_ keeps its
    // previous value; copies that share the old State keep it.
    guarded([&] { state_ = std::make_shared<State>(); });
}

bool JsonDocument::parse(std::string_view json) noexcept
{
    return guarded(false, [&] {
        if (!state_)
            return false;
        // The new State is made before parsing, so even a failed parse detaches this document from
        // its copies.
        state_ = std::make_shared<State>();
        const auto value = parse_expression(codec::gbk_to_utf8(json));
        // A text that parse_expression rejects leaves null; the result is true only for a value
        // that is neither null nor undefined.
        state_->root = value ? *value : Value(nullptr);
        return !is_nothing(state_->root);
    });
}

std::string JsonDocument::to_text() const noexcept
{
    return guarded(std::string(), [&] {
        if (!state_)
            return std::string();
        // The placeholder is turned back only after stringify, so a backslash stored by set_value
        // comes out single, and the escape it starts reaches the JSON text unchanged.
        return to_gbk(replace_all(stringify(state_->root), backslash_placeholder, "\\"));
    });
}

void JsonDocument::set_value(std::string_view path, std::string_view value, bool as_json) noexcept
{
    guarded([&] {
        // Evaluation joining: a path that opens with "[" (after white space) joins directly only
        // when names_something accepts it; otherwise the path joins after a dot.
        const auto steps = join(path, Joiner::evaluation);
        if (!state_ || !steps)
            return;
        if (!as_json) {
            // Backslashes become the placeholder before storing, so stringify cannot double them.
            assign(state_->root, *steps,
                   Value(replace_all(codec::gbk_to_utf8(value), "\\", backslash_placeholder)));
        } else if (auto parsed = parse_expression(codec::gbk_to_utf8(value.empty() ? "{}" : value))) {
            assign(state_->root, *steps, std::move(*parsed));
        }
    });
}

void JsonDocument::set_json(std::string_view path, std::string_view json) noexcept
{
    guarded([&] {
        // The path is read as standing after "root.", so it must open with a name: "[0]" gives no
        // steps and nothing is stored.
        const auto steps = join(path, Joiner::always_dot);
        if (!state_ || !steps)
            return;
        if (auto parsed = parse_expression(codec::gbk_to_utf8(json)))
            assign(state_->root, *steps, std::move(*parsed));
    });
}

void JsonDocument::set_number(std::string_view path, double number) noexcept
{
    guarded([&] {
        const auto steps = join(path, Joiner::always_dot);
        // The Part writes the number into the source with "%.13g"; "inf" and "nan" are then
        // unknown names and the statement fails.
        if (!state_ || !steps || !std::isfinite(number))
            return;
        // The number goes through its %.13g text and back, so the stored value is what the script
        // would read from that source: 0.1 + 0.2 is stored as 0.3.
        assign(state_->root, *steps, Value(number_of(Value(g13_number_text(number)))));
    });
}

double JsonDocument::get_number(std::string_view path) const noexcept
{
    return guarded(0.0, [&] {
        const auto steps = join(path, Joiner::always_dot);
        if (!state_ || !steps)
            return 0.0;
        const Found found = resolve(state_->root, *steps);
        return found.value() != nullptr ? number_of(*found.value()) : 0.0;
    });
}

std::string JsonDocument::get_json(std::string_view path) const noexcept
{
    return guarded(std::string(), [&] {
        const auto steps = join(path, Joiner::always_dot);
        return state_ && steps ? raw_text(resolve(state_->root, *steps)) : std::string();
    });
}

std::string JsonDocument::get_text(std::string_view path, bool raw) const noexcept
{
    return guarded(std::string(), [&] {
        // Only the first character decides the joining: "[0].x" joins directly, and anything else
        // joins after a dot; unlike set_value, white space before "[" is not looked past.
        const auto steps = join(path, Joiner::first_character);
        if (!state_ || !steps)
            return std::string();
        const Found found = resolve(state_->root, *steps);
        return raw ? raw_text(found) : plain_text(found);
    });
}

JsonDocument JsonDocument::get_object(std::string_view path) const noexcept
{
    // Goes through JSON text and parse, so the copy has its own tree and later changes to either
    // document are not shared.
    JsonDocument copy;
    copy.parse(get_text(path, true));
    return copy;
}

int JsonDocument::get_count(std::string_view path) const noexcept
{
    return guarded(0, [&] {
        // The trailing true lets an empty path mean the root; without it, join gives nothing for
        // "".
        const auto steps = join(path, Joiner::first_character, true);
        if (!state_ || !steps)
            return 0;
        const Found found = resolve(state_->root, *steps);
        return found.value() != nullptr ? count_of(*found.value()) : 0;
    });
}

void JsonDocument::append(std::string_view value, std::string_view path, bool raw) noexcept
{
    guarded([&] {
        const auto steps = join(path, Joiner::always_dot, true);
        if (!state_ || !steps)
            return;
        // "M.push()" with an empty raw value is valid and pushes nothing.
        std::optional<Value> item;
        // With raw on, a blank text skips parsing and pushes nothing, but append still turns a
        // non-array at the path into an empty array. With raw off the text is always read, so an
        // empty text pushes an empty string.
        if (!raw || !is_blank(codec::gbk_to_utf8(value))) {
            item = written_value(value, raw);
            // An invalid value (bad JSON, or an apostrophe or line break in a quoted body) returns
            // before append, so the value at the path is not converted.
            if (!item)
                return;
        }
        json_detail::append(state_->root, *steps, item);
    });
}

JsonDocument JsonDocument::get_element_object(int index, std::string_view path) const noexcept
{
    JsonDocument copy;
    copy.parse(get_element_text(index, path, true));
    return copy;
}

std::string JsonDocument::get_element_text(int index, std::string_view path, bool raw) const noexcept
{
    return guarded(std::string(), [&] {
        const auto steps = join(path, Joiner::always_dot, true);
        if (!state_ || !steps)
            return std::string();
        // element_path adds the index as a number-literal step, so index -1 becomes the step "-1",
        // which array_index does not take as an index.
        const Found found = resolve(state_->root, element_path(*steps, index));
        return raw ? raw_text(found) : plain_text(found);
    });
}

void JsonDocument::set_root_element(int index, std::string_view value, bool raw) noexcept
{
    guarded([&] {
        // The value is read before state_ is checked; an invalid text leaves the root untouched.
        auto item = written_value(value, raw);
        if (state_ && item)
            assign(state_->root, element_path({}, index), std::move(*item));
    });
}

void JsonDocument::remove_root_element(int index) noexcept
{
    guarded([&] {
        if (!state_ || !state_->root.is_array())
            return;
        auto &elements = state_->root.get_ref<Value::array_t &>();
        const long long size = (long long)elements.size();
        // Splice rule: with 5 elements, index -2 gives start 3, index -9 is clamped to 0, and
        // index 7 is clamped to 5, which is not below the size, so nothing is erased.
        const long long start = index < 0 ? std::max(size + index, 0LL) : std::min<long long>(index, size);
        if (start < size)
            elements.erase(elements.begin() + start);
    });
}

void JsonDocument::remove_element(std::string_view path) noexcept
{
    guarded([&] {
        const int open = find_text(path, "[");
        const int close = open > 0 ? find_text(path, "]", open + 1) : -1;
        // Both brackets must be found, the closing one searched after the opening one; otherwise
        // nothing changes.
        if (close < 0)
            return;
        const std::string array_path = left_text(path, open - 1);
        JsonDocument array;
        // The array is copied out as JSON text, changed in a separate document and written back
        // with set_json; if the value there is not an array, remove_root_element leaves it as it
        // was.
        array.parse(get_text(array_path, true));
        // The index text is everything between the brackets, read by leading_integer, so "a[ -1 ]"
        // removes the last element and "a[x]" removes element 0.
        array.remove_root_element(leading_integer(mid_text(path, open + 1, close - open - 1)));
        set_json(array_path, array.to_text());
    });
}

void JsonDocument::remove_member(std::string_view path) noexcept
{
    guarded([&] {
        const auto steps = join(path, Joiner::evaluation);
        if (state_ && steps)
            remove(state_->root, *steps);
    });
}

void JsonDocument::reset_as(int type_code) noexcept
{
    guarded([&] {
        if (state_ && (type_code == json_type::nothing || type_code == json_type::object))
            state_->root = Value::object();
        else if (state_ && type_code == json_type::array)
            state_->root = Value::array();
    });
}

void JsonDocument::set_root(std::string_view value, bool raw) noexcept
{
    guarded([&] {
        auto item = written_value(value, raw);
        if (state_ && item)
            assign(state_->root, {}, std::move(*item));
    });
}

bool JsonDocument::exists(std::string_view path) const noexcept
{
    return guarded(false, [&] {
        const auto steps = join(path, Joiner::always_dot);
        if (!state_ || !steps)
            return false;
        const Found found = resolve(state_->root, *steps);
        // Computed values count too: the length of a string is neither null nor undefined, so a
        // path ending in .length on any string exists.
        return found.value() != nullptr && !is_nothing(*found.value());
    });
}

int JsonDocument::member_names(std::vector<std::string> &names, std::string_view path) const noexcept
{
    // names is cleared outside guarded, so a throw leaves it empty rather than holding the old
    // names; the new list is built apart and swapped in.
    names.clear();
    return guarded(0, [&] {
        const auto steps = join(path, Joiner::first_character, true);
        // With no state or no path, a default Found (failed) lists no names.
        const Found found = state_ && steps ? resolve(state_->root, *steps) : Found{};
        std::vector<std::string> found_names = names_of(found);
        names.swap(found_names);
        return int(names.size());
    });
}

int JsonDocument::type_of(std::string_view path) const noexcept
{
    return guarded(json_type::other, [&] {
        // Here an empty path is the root, while any other path joins after a dot and so must open
        // with a name.
        const auto steps = join(path, Joiner::always_dot, true);
        return state_ && steps ? type_code(resolve(state_->root, *steps)) : json_type::other;
    });
}

void JsonDocument::clear() noexcept
{
    guarded([&] {
        if (state_)
            state_->root = Value::object();
    });
}

}  // namespace hemo
