#pragma once
// An ordered list of name/value pairs (names may repeat) from which callers build request
// headers, form bodies and small JSON objects. Texts are GBK byte strings.

#include <string>
#include <string_view>
#include <vector>

namespace hemo {

class ParamSet {
public:
    // Appends the pair; with to_utf8 the value is stored as its UTF-8 bytes.
    void add(std::string_view name, std::string_view value, bool to_utf8 = false);
    // Adds one pair per "&"-separated piece: the name ends at the first "=", the value starts
    // after the last "="; a piece without "=" adds an empty name with an empty value.
    void parse_query(std::string_view text, bool to_utf8 = false);

    // The value of the first pair with exactly this name; empty when there is none.
    std::string get(std::string_view name) const;
    // Replaces the value of the first pair with this name, or adds the pair.
    void set(std::string_view name, std::string_view value);
    // Removes the first pair with exactly this name.
    void remove(std::string_view name);
    void clear();

    // "name=value" pairs joined by "&". With encode, values (never names) are percent-encoded,
    // keeping the unreserved characters.
    std::string to_form_body(bool encode = false) const;
    // "name: value" lines joined by CR LF, without a final line break; encode as above.
    std::string to_header_block(bool encode = false) const;
    // A JSON object of string members in pair order, without spaces. Names go in unescaped.
    std::string to_json() const;

    void all_names(std::vector<std::string> &out) const { out = names_; }
    void all_values(std::vector<std::string> &out) const { out = values_; }
    ParamSet clone() const { return *this; }

    // Escapes double quotes, and nothing else, with a backslash.
    static std::string json_escape(std::string_view text);
    // Cuts the separator from the end of `text`, then from its start, when it stands there;
    // updates `text` and returns its new value.
    static std::string trim_separator(std::string &text, std::string_view separator);

private:
    int index_of(std::string_view name) const;
    std::string joined(std::string_view between, std::string_view line_end, bool encode) const;

    std::vector<std::string> names_;
    std::vector<std::string> values_;
};

}  // namespace hemo
