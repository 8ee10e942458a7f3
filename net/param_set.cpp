/*
 * Keeps the pairs as two parallel vectors, where pair i is names_[i] and values_[i]. Every change
 * adds or erases at the same index in both, which keeps them the same length. Lookups go through
 * index_of, and the three serialisers walk the pairs in order.
 */
#include "net/param_set.h"

#include "net/text_utils.h"
#include "support/text/gbk_text.h"

namespace hemo {

void ParamSet::add(std::string_view name, std::string_view value, bool to_utf8)
{
    names_.emplace_back(name);
    values_.push_back(to_utf8 ? text_to_utf8(value) : std::string(value));
}

void ParamSet::parse_query(std::string_view text, bool to_utf8)
{
    // A piece "a=b=c" gives the name "a" and the value "c".
    for (const std::string &piece : split_text(text, "&"))
        add(text_before(piece, "="), text_after(piece, "="), to_utf8);
}

std::string ParamSet::get(std::string_view name) const
{
    const int i = index_of(name);
    return i < 0 ? std::string() : values_[size_t(i)];
}

void ParamSet::set(std::string_view name, std::string_view value)
{
    const int i = index_of(name);
    // A new pair is stored as given, without the UTF-8 conversion add can do.
    if (i < 0)
        add(name, value);
    else
        values_[size_t(i)] = value;
}

void ParamSet::remove(std::string_view name)
{
    const int i = index_of(name);
    if (i < 0)
        return;
    names_.erase(names_.begin() + i);
    values_.erase(values_.begin() + i);
}

void ParamSet::clear()
{
    names_.clear();
    values_.clear();
}

std::string ParamSet::to_form_body(bool encode) const
{
    return joined("=", "&", encode);
}

std::string ParamSet::to_header_block(bool encode) const
{
    return joined(": ", "\r\n", encode);
}

std::string ParamSet::to_json() const
{
    std::string json = "{";
    for (size_t i = 0; i < names_.size(); ++i)
        json += '"' + names_[i] + "\":\"" + json_escape(values_[i]) + "\",";
    // The loop leaves a comma after each member, and this cuts the last one; with no pairs the
    // result is "{}".
    trim_separator(json, ",");
    return json + '}';
}

std::string ParamSet::json_escape(std::string_view text)
{
    return replace_text(text, "\"", "\\\"");
}

std::string ParamSet::trim_separator(std::string &text, std::string_view separator)
{
    if (separator.empty())
        return text;
    // Only a separator that starts on a character boundary counts: the last bytes of a text
    // may be the second half of a double-byte character.
    if (text.size() >= separator.size()) {
        const size_t tail = text.size() - separator.size();
        // find_text_backward answers 1-based, and tail + 1 is where a final separator would start.
        // For "a,b," with ",": tail 3, match at 4.
        if (find_text_backward(text, separator) == int(tail + 1))
            text.erase(tail);
    }
    if (text.starts_with(separator))
        text.erase(0, separator.size());
    return text;
}

int ParamSet::index_of(std::string_view name) const
{
    const int position = index_in_list(names_, name);
    // index_in_list gives 1-based or -1; both "not found" cases become -1.
    return position < 1 ? -1 : position - 1;
}

std::string ParamSet::joined(std::string_view between, std::string_view line_end, bool encode) const
{
    std::string out;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0)
            out.append(line_end);
        out.append(names_[i]).append(between);
        // Values are encoded as their GBK bytes, keeping the unreserved characters.
        out.append(encode ? url_encode(values_[i], true, false) : values_[i]);
    }
    return out;
}

}  // namespace hemo
