#include "copybook/print_request.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"

namespace hemo {
namespace {

constexpr std::string_view full_width_comma = "\xA3\xAC";  // "，" in GBK
constexpr std::string_view full_width_space = "\xA1\xA1";  // "　"
constexpr std::string_view enumeration_comma = "\xA1\xA2"; // "、"
constexpr std::string_view full_width_semicolon = "\xA3\xBB"; // "；"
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

bool is_white_space(std::string_view character)
{
    if (character.size() == 2)
        return character == full_width_space;
    return std::string_view(" \t\r\n\v\f").find(character[0]) != std::string_view::npos;
}

// The text without white space of any kind at either end.
std::string_view without_outer_white_space(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && is_white_space(text.substr(begin, gbk_char_length(text, begin))))
        begin += gbk_char_length(text, begin);
    size_t end = begin;
    for (size_t i = begin; i < text.size(); i += gbk_char_length(text, i))
        if (!is_white_space(text.substr(i, gbk_char_length(text, i))))
            end = i + gbk_char_length(text, i);
    return text.substr(begin, end - begin);
}

// White space of every kind and the list marks a teacher writes between words part two words
// inside one comma-separated entry.
bool parts_words(std::string_view character)
{
    return is_white_space(character) || character == enumeration_comma || character == full_width_semicolon ||
           character == ";";
}

// The words of one comma-separated entry: a blank entry is the empty word (a free row);
// otherwise the non-empty pieces between separators, so "、" alone gives none.
void append_entry_words(std::string_view entry, std::vector<std::string> &words)
{
    bool blank = true;
    std::string piece;
    for (size_t i = 0; i < entry.size(); i += gbk_char_length(entry, i)) {
        const std::string_view character = entry.substr(i, gbk_char_length(entry, i));
        blank = blank && is_white_space(character);
        if (!parts_words(character)) {
            piece.append(character);
        } else if (!piece.empty()) {
            words.push_back(std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty())
        words.push_back(std::move(piece));
    if (blank)
        words.emplace_back();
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

std::vector<std::string> split_print_words(std::string_view text)
{
    std::vector<std::string> words;
    const std::string_view trimmed = without_outer_white_space(text);
    for (const std::string &entry : split_text(replace_several(trimmed, {{full_width_comma, ","}}), ","))
        append_entry_words(entry, words);
    return words;
}

std::optional<PrintRequest> make_print_request(std::string_view text)
{
    // Words typed next to the hint count; what is left of a hint the user edited still means
    // nothing was entered.
    const std::string typed = without_print_hint(text);
    PrintRequest request;
    request.export_name = make_export_name(typed);
    const std::string trimmed =
        contains_print_hint(typed) ? std::string() : std::string(without_outer_white_space(typed));
    if (trimmed.empty())
        return std::nullopt;
    request.print_words = split_print_words(trimmed);
    return request;
}

}  // namespace hemo
