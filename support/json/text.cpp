/*
 * Turns a Value tree into the texts a script engine would produce, and reads values back as
 * numbers. stringify hands the tree to append_json, which recurses through objects and arrays and
 * sends every string and member name through append_quoted for escaping. Numbers, both inside JSON
 * and in script_text, go through script_number_text, which takes the shortest scientific digits
 * from to_chars and lays them out the way the script does. number_of reads strings through
 * number_of_text, which accepts only a trimmed decimal number or Infinity and otherwise gives 0.
 */
#include "support/json/text.h"

#include "support/text/codec.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace hemo::json_detail {
namespace {

using codec::append_utf8;
using codec::next_utf8_code_point;

// The characters json2's stringify writes as \u escapes.
bool needs_unicode_escape(char32_t c)
{
    // Ranges are inclusive and none goes above U+FFFF, so four hex digits always hold an escaped
    // code point; anything outside the BMP is written as UTF-8 unchanged.
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

void append_quoted(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next_utf8_code_point(text, i);
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        default:
            break;
        }
        if (needs_unicode_escape(c)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[c >> shift & 0xF];
        } else {
            append_utf8(out, c);
        }
    }
    out += '"';
}

void append_json(std::string &out, const Value &value)
{
    switch (value.type()) {
    case Value::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto &[name, member] : value.items()) {
            // Undefined members are dropped, and `first` puts a comma only between members that
            // are actually written: {"a": undefined, "b": 1} becomes {"b":1}.
            if (is_undefined(member))
                continue;
            out += first ? "" : ",";
            first = false;
            append_quoted(out, name);
            out += ':';
            append_json(out, member);
        }
        out += '}';
        return;
    }
    case Value::value_t::array: {
        out += '[';
        // Array elements are never skipped, so an undefined element keeps its place and reaches
        // the default case as null.
        for (size_t i = 0; i < value.size(); ++i) {
            out += i ? "," : "";
            append_json(out, value[i]);
        }
        out += ']';
        return;
    }
    case Value::value_t::string:
        append_quoted(out, value.get_ref<const std::string &>());
        return;
    case Value::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Value::value_t::number_float:
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: {
        // All three number kinds are written as the double they hold. NaN and the infinities have
        // no JSON form, so they become null.
        const double number = value.get<double>();
        out += std::isfinite(number) ? script_number_text(number) : "null";
        return;
    }
    default:
        out += "null";
        return;  // null, and undefined inside an array
    }
}

std::string_view trim_ascii_space(std::string_view text)
{
    constexpr std::string_view spaces = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    // For example, " \t12 " gives "12". A text made only of spaces gives an empty view.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

double number_of_text(std::string_view text)
{
    text = trim_ascii_space(text);
    // An empty or all-space text counts as 0, as the script's Number("") does.
    if (text.empty())
        return 0;
    const bool negative = text.front() == '-';
    // The sign is removed before parsing because from_chars accepts no leading '+'. This is also
    // what lets "+Infinity" and "-Infinity" match.
    std::string_view body = text.substr(text.front() == '-' || text.front() == '+' ? 1 : 0);
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The character filter turns away letters, hex prefixes and the like before from_chars runs.
    // For example, "1e3" passes the filter, while "0x10" and "abc" give 0.
    if (body.empty() || body.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return 0;
    double number = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), number);
    // The whole body must be used up, so "1.2.3" gives 0 instead of 1.2. A value out of range also
    // gives 0.
    if (error != std::errc() || end != body.data() + body.size())
        return 0;
    return negative ? -number : number;
}

}  // namespace

// Takes a single UTF-16 unit; is_blank passes only BMP code points here.
bool is_script_space(char16_t unit)
{
    switch (unit) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x00A0:
    case 0xFEFF:
    case 0x2028:
    case 0x2029:
    case 0x3000:
        return true;
    default:
        return false;
    }
}

bool is_blank(std::string_view utf8)
{
    // An empty text counts as blank. A code point above U+FFFF, or U+FFFD from a malformed byte,
    // makes the text not blank.
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = next_utf8_code_point(utf8, i);
        if (code > 0xFFFF || !is_script_space(char16_t(code)))
            return false;
    }
    return true;
}

std::string stringify(const Value &value)
{
    std::string out;
    if (!is_undefined(value))
        append_json(out, value);
    return out;
}

// ECMAScript's Number::toString: the shortest digits that read back as the same double, written
// plainly for exponents from -6 to 20 and in exponent form otherwise.
std::string script_number_text(double number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-Infinity" : "Infinity";
    if (number == 0)
        return "0";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(number), std::chars_format::scientific);
    // Without a precision, to_chars writes the shortest digits that round-trip; for example,
    // 123.45 gives "1.2345e+02".
    const std::string_view scientific(buffer, size_t(result.ptr - buffer));  // "d.ddde+XX"
    const size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    // "1.2345" becomes "12345". A single digit such as "5" has no point to remove.
    if (digits.size() > 1)
        digits.erase(1, 1);  // the decimal point
    int exponent = 0;
    // The '+' is skipped because from_chars reads a leading '-' but no '+'.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    // Continuing the example, 123.45 gives k = 5 digits and n = 3.
    const int k = int(digits.size()), n = exponent + 1;  // number = 0.digits * 10^n
    std::string text = number < 0 ? "-" : "";
    // Integers up to 21 digits are padded with zeros: 1e20 has digits "1" and n = 21, giving "1"
    // followed by 20 zeros.
    if (k <= n && n <= 21) {
        text += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        text += digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        text += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // Everything else uses exponent form, with the exponent printed as n - 1: 1e21 (n = 22)
        // gives "1e+21", and 1.5e-7 (n = -6) gives "1.5e-7".
        text += digits.substr(0, 1);
        if (k > 1)
            text.append(".").append(digits, 1);
        text.append(n - 1 < 0 ? "e-" : "e+").append(std::to_string(std::abs(n - 1)));
    }
    return text;
}

std::string g13_number_text(double number)
{
    // Non-finite values follow the script's spelling ("NaN", "Infinity") rather than printf's
    // "nan" or "inf".
    if (!std::isfinite(number))
        return script_number_text(number);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 13);
    return std::string(buffer, result.ptr);
}

std::string script_text(const Value &value)
{
    switch (value.type()) {
    case Value::value_t::string:
        return value.get<std::string>();
    case Value::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Value::value_t::number_float:
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
        return script_number_text(value.get<double>());
    case Value::value_t::object:
        return "[object Object]";
    case Value::value_t::array: {
        std::string joined;
        for (size_t i = 0; i < value.size(); ++i) {
            joined += i ? "," : "";
            // Nested arrays flatten and null elements become empty, so [1, [2, 3], null] gives
            // "1,2,3,".
            joined += script_text(value[i]);
        }
        return joined;
    }
    default:
        return "";  // null and undefined
    }
}

double number_of(const Value &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string())
        return number_of_text(value.get_ref<const std::string &>());
    // Null, undefined, arrays and objects all read as 0.
    return 0;
}

}  // namespace hemo::json_detail
