#include "copybook/print_request.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"

namespace hemo {
namespace {

constexpr std::string_view full_width_comma = "\xA3\xAC";  // "，" in GBK
constexpr size_t export_name_bytes = 10;

// Path separators, the characters Windows refuses in names and control characters (a line
// break typed into the edit box included).
bool is_forbidden_in_file_name(unsigned char c)
{
    constexpr std::string_view forbidden = "/\\:*?\"<>|";
    return c < 0x20 || c == 0x7F || forbidden.find(char(c)) != std::string_view::npos;
}

// The longest head of at most `limit` bytes that ends on a character boundary.
std::string head_of_whole_characters(std::string_view text, size_t limit)
{
    size_t end = 0;
    while (end < text.size() && end + gbk_char_length(text, end) <= limit)
        end += gbk_char_length(text, end);
    return std::string(text.substr(0, end));
}

// The words that fit whole into `limit` bytes, joined; a first word too long for the limit on
// its own is cut at a character boundary instead, so the name is never empty for want of room.
std::string head_of_whole_words(std::string_view trimmed_text, size_t limit)
{
    std::string head;
    for (const std::string &word : split_print_words(trimmed_text)) {
        if (head.size() + word.size() > limit)
            return head.empty() ? head_of_whole_characters(word, limit) : head;
        head += word;
    }
    return head;
}

std::string safe_file_name(std::string_view name)
{
    std::string kept;
    for (size_t i = 0; i < name.size(); i += gbk_char_length(name, i)) {
        const size_t length = gbk_char_length(name, i);
        if (length == 2 || !is_forbidden_in_file_name(static_cast<unsigned char>(name[i])))
            kept.append(name.substr(i, length));
    }
    // Without separators ".." can no longer climb out of the folder, but a name of dots is
    // still a trap on some systems. Removing one pair can join two dots into a new pair.
    while (contains_text(kept, ".."))
        kept = replace_text(kept, "..", "");
    // A leading dot hides the file from the user ("." would become "..pdf").
    kept.erase(0, kept.find_first_not_of('.'));
    return kept;
}

}  // namespace

std::string fallback_export_name()
{
    return codec::utf8_to_gbk("字帖");
}

bool contains_print_hint(std::string_view text)
{
    static const std::string hint = codec::utf8_to_gbk("每张打印20行字词");
    return contains_text(text, hint);
}

std::string without_print_hint(std::string_view text)
{
    static const std::string hint = codec::qstring_to_gbk(print_hint());
    return replace_text(text, hint, "");
}

std::string make_export_name(std::string_view text)
{
    const std::string head = head_of_whole_words(trim_text(text), export_name_bytes);
    std::string name = safe_file_name(head);
    return trim_text(name).empty() ? fallback_export_name() : name;
}

std::vector<std::string> split_print_words(std::string_view trimmed_text)
{
    return split_text(replace_several(trimmed_text, {{full_width_comma, ","}}), ",");
}

std::optional<PrintRequest> make_print_request(std::string_view text)
{
    // Words typed next to the hint count; what is left of a hint the user edited still means
    // nothing was entered.
    const std::string typed = without_print_hint(text);
    PrintRequest request;
    request.export_name = make_export_name(typed);
    const std::string trimmed = contains_print_hint(typed) ? std::string() : trim_text(typed);
    if (trimmed.empty())
        return std::nullopt;
    request.print_words = split_print_words(trimmed);
    return request;
}

}  // namespace hemo
