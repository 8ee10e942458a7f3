/*
 * Reads member paths and single-quoted string bodies as UTF-16 units, using the script's escape
 * rules for both, and hands back UTF-8. PathParser moves one position through the text: first a
 * name or a "[", then any number of ".name" or bracket steps, with white space allowed between
 * them. Any leftover or malformed part makes the whole path nothing. Numbers in brackets are
 * turned into the script's text of that number, so [1.50] and [1.5] name the same member;
 * array_index then decides which keys are array indexes.
 */
#include "support/json/path.h"

#include "support/text/codec.h"
#include "support/json/text.h"

#include <charconv>

namespace hemo::json_detail {
namespace {

bool is_line_terminator(char16_t unit)
{
    // LF, CR, U+2028 and U+2029 end a line in the script, so none of them may stand raw inside a
    // string literal.
    return unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029;
}
bool is_digit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

int hex_value(char16_t unit)
{
    if (is_digit(unit))
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

bool read_hex(std::u16string_view text, size_t &pos, int digits, std::u16string &out)
{
    if (pos + digits > text.size())
        return false;
    char16_t unit = 0;
    for (int k = 0; k < digits; ++k) {
        const int value = hex_value(text[pos + k]);
        if (value < 0)
            return false;
        unit = char16_t(unit << 4 | value);
    }
    pos += digits;
    out += unit;
    return true;
}

// Legacy octal escape (\0 to \377), which the script's non-strict mode still reads.
void read_octal(std::u16string_view text, size_t &pos, std::u16string &out)
{
    // A first digit from 0 to 3 allows three digits, any other only two, so the value stays at
    // most 0377: \377 is 255, while \477 reads \47 (39) and leaves the 7 as a plain character.
    const int max_digits = text[pos] <= u'3' ? 3 : 2;
    int value = 0;
    for (int k = 0; k < max_digits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'7'; ++k)
        value = value * 8 + (text[pos++] - u'0');
    out += char16_t(value);
}

// Reads the escape sequence after a backslash at `pos`.
bool read_escape(std::u16string_view text, size_t &pos, std::u16string &out)
{
    if (pos >= text.size())
        return false;
    const char16_t unit = text[pos];
    if (is_line_terminator(unit)) {  // line continuation: adds nothing
        // CR LF counts as one line terminator, so both units are skipped.
        pos += unit == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
        return true;
    }
    if (unit >= u'0' && unit <= u'7') {
        read_octal(text, pos, out);
        return true;
    }
    // pos moves past the escape letter first, so the hex reads start at the first digit.
    ++pos;
    switch (unit) {
    case u'n':
        out += u'\n';
        return true;
    case u't':
        out += u'\t';
        return true;
    case u'r':
        out += u'\r';
        return true;
    case u'b':
        out += u'\b';
        return true;
    case u'f':
        out += u'\f';
        return true;
    case u'v':
        out += u'\v';
        return true;
    case u'x':
        return read_hex(text, pos, 2, out);
    case u'u':
        return read_hex(text, pos, 4, out);
    // \8 and \9 also land here and stand for the digits themselves.
    default:
        out += unit;
        return true;  // \\ \' \" and any other character stand for themselves
    }
}

class PathParser {
public:
    explicit PathParser(std::u16string_view text) : text_(text) {}

    std::optional<Path> parse(bool after_dot)
    {
        Path path;
        skip_space();
        // Without after_dot, the "[" is checked but not consumed, so the loop reads it as the
        // first bracket step.
        if (after_dot ? !name(path) : !at(u'['))
            return std::nullopt;
        for (skip_space(); pos_ < text_.size(); skip_space()) {
            // The loop runs to the end of the text, and anything other than "." plus a name, or a
            // valid bracket, fails the whole path: "a b" and "a." give nothing.
            const bool ok = at(u'.') ? (++pos_, skip_space(), name(path)) : at(u'[') && bracket(path);
            if (!ok)
                return std::nullopt;
        }
        return path;
    }

private:
    bool at(char16_t unit) const { return pos_ < text_.size() && text_[pos_] == unit; }

    void skip_space()
    {
        while (pos_ < text_.size() && is_script_space(text_[pos_]))
            ++pos_;
    }

    static bool is_name_unit(char16_t unit, bool first)
    {
        // Any non-ASCII unit that is not script white space counts as a name unit, so names such
        // as 拼音 pass without a table of Unicode letters.
        if (unit >= 0x80)
            return !is_script_space(unit);
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || unit == u'_' ||
               unit == u'$' || (!first && is_digit(unit));
    }

    bool name(Path &path)
    {
        const size_t start = pos_;
        // Digits count only after the first unit: "a1" is a name, "1a" is not.
        while (pos_ < text_.size() && is_name_unit(text_[pos_], pos_ == start))
            ++pos_;
        if (pos_ == start)
            return false;
        path.push_back({codec::utf16_to_utf8(text_.substr(start, pos_ - start)), false});
        return true;
    }

    bool bracket(Path &path)
    {
        ++pos_;  // "["
        skip_space();
        PathStep step;
        // A bracket holds either a quoted string or a decimal number; an identifier such as [i] is
        // rejected.
        const bool ok = at(u'"') || at(u'\'') ? string_literal(step) : number_literal(step);
        skip_space();
        if (!ok || !at(u']'))
            return false;
        ++pos_;
        path.push_back(std::move(step));
        return true;
    }

    bool string_literal(PathStep &step)
    {
        const char16_t quote = text_[pos_++];
        std::u16string value;
        while (pos_ < text_.size() && text_[pos_] != quote) {
            const char16_t unit = text_[pos_++];
            if (is_line_terminator(unit) || (unit == u'\\' && !read_escape(text_, pos_, value)))
                return false;
            // read_escape has already appended what an escape stands for, so only ordinary units
            // are added here.
            if (unit != u'\\')
                value += unit;
        }
        // A literal with no closing quote runs to the end of the text and fails here.
        if (!at(quote))
            return false;
        ++pos_;
        step.key = codec::utf16_to_utf8(value);
        return true;
    }

    // A decimal number, optionally negative, read as the script reads it and named by the
    // script's text of that number: [1.50] names "1.5", [-0] names "0".
    bool number_literal(PathStep &step)
    {
        std::string digits;
        // White space may stand between the minus and the digits, so [- 2] names "-2".
        if (at(u'-')) {
            digits += '-';
            ++pos_;
            skip_space();
        }
        const size_t start = pos_;
        // Digits and dots are gathered in any order; from_chars must then consume all of them,
        // which rejects 1.2.3. Exponents are not read, so [1e3] stops at the 'e' and fails the
        // check for "]".
        while (pos_ < text_.size() && (is_digit(text_[pos_]) || text_[pos_] == u'.'))
            digits += char(text_[pos_++]);
        const size_t length = pos_ - start;
        // A leading zero may stand alone or before a dot: 0 and 0.5 pass, while 010 and 00 fail;
        // .5 fails too.
        if (length == 0 || text_[start] == u'.' ||
            (length > 1 && text_[start] == u'0' && text_[start + 1] != u'.'))
            return false;  // nothing, or a legacy octal such as 010
        double number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size())
            return false;
        step.key = script_number_text(number);
        step.number_literal = true;
        return true;
    }

    std::u16string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<Path> parse_path(std::u16string_view text, bool after_dot)
{
    return PathParser(text).parse(after_dot);
}

std::optional<std::string> parse_quoted_body(std::u16string_view body)
{
    // Unlike string_literal, there is no closing quote to look for, so any apostrophe fails
    // outright, and a double quote is an ordinary unit: it\'s reads as it's, while it's gives
    // nothing.
    std::u16string value;
    for (size_t pos = 0; pos < body.size();) {
        const char16_t unit = body[pos++];
        if (unit == u'\'' || is_line_terminator(unit) || (unit == u'\\' && !read_escape(body, pos, value)))
            return std::nullopt;
        if (unit != u'\\')
            value += unit;
    }
    return codec::utf16_to_utf8(value);
}

std::optional<size_t> array_index(std::string_view key)
{
    // Accepts at most 10 digits with no leading zero: "0" is an index, while "" and "007" are not.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    uint64_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // from_chars takes no sign, so "-1" stays a name rather than an index; the largest index is
    // 4294967294, which is 2^32 - 2.
    if (error != std::errc() || end != key.data() + key.size() || index > 4294967294u)
        return std::nullopt;
    return size_t(index);
}

}  // namespace hemo::json_detail
