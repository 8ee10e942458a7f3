/*
 * Text helpers over GBK byte strings with 1-based positions, built on the searches, replacement,
 * splitting and character lengths of the GBK text support. The private helpers turn the public
 * start arguments into positions those searches accept: the arithmetic is done in 64 bits and
 * clamped to INT_MAX. A backward start below 1 means "not found" here, where the search itself
 * would read it as "from the end". A missing marker gives an empty string.
 */
#include "net/text_utils.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <climits>
#include <unordered_set>

namespace hemo {
namespace {

constexpr std::string_view quote_marker = "#\xD2\xFD\xBA\xC5";  // "#引号" in GBK

bool is_unreserved(unsigned char b)
{
    return b == '-' || b == '.' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Positions are computed in 64 bits so that no start argument can overflow; a position beyond
// the text finds nothing either way.
int to_position(long long position)
{
    return position > INT_MAX ? INT_MAX : int(position);
}

// find_text_backward reads a start of 0 or less as "the end"; here such a start lies before the
// text, where nothing can be found.
int find_backward_from(std::string_view text, std::string_view what, long long position, bool ignore_case)
{
    return position < 1 ? -1 : find_text_backward(text, what, to_position(position), ignore_case);
}

std::string after_position(std::string_view text, int position, size_t skip)
{
    // position - 1 is the separator's byte offset, and skip steps past it: for "k=v", found 2,
    // skip 1 gives "v".
    return position < 1 ? std::string() : std::string(text.substr(size_t(position - 1) + skip));
}

}  // namespace

std::string url_encode(std::string_view text, bool keep_unreserved, bool to_utf8)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // The conversion comes first so that each UTF-8 byte is encoded on its own.
    const std::string bytes = to_utf8 ? text_to_utf8(text) : std::string(text);
    std::string out;
    // Each byte takes at most three output bytes.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (keep_unreserved && is_unreserved(b)) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        // The high nibble, then the low nibble: a space (0x20) becomes "%20".
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0F]);
    }
    return out;
}

std::string text_to_utf8(std::string_view text)
{
    return codec::gbk_to_utf8(text);
}

std::string text_before(std::string_view text, std::string_view separator, int start, bool ignore_case)
{
    const auto length = static_cast<long long>(text.size());
    // A negative start counts back from the end: with length 10, start -1 searches from 10 and -2
    // from 9.
    const int found = start >= 0 ? find_text(text, separator, start, ignore_case)
                                 : find_backward_from(text, separator, length + 1 + start, ignore_case);
    // found is 1-based, so found - 1 bytes stand before the separator.
    return found < 1 ? std::string() : std::string(text.substr(0, size_t(found - 1)));
}

std::string text_after(std::string_view text, std::string_view separator, int start, bool ignore_case)
{
    const auto length = static_cast<long long>(text.size());
    // Start 0 searches backward from the last byte. Start -3 searches forward from position 3. The
    // negation is done in 64 bits because -INT_MIN does not fit in an int.
    const int found = start >= 0 ? find_backward_from(text, separator, length - start, ignore_case)
                                 : find_text(text, separator, to_position(-static_cast<long long>(start)), ignore_case);
    return after_position(text, found, separator.size());
}

std::string text_between(std::string_view text, std::string_view left, std::string_view right, int start,
                         bool ignore_case)
{
    const std::string open = replace_text(left, quote_marker, "\"");
    const std::string close = replace_text(right, quote_marker, "\"");
    const int p = find_text(text, open, start, ignore_case);
    if (p < 1)
        return {};
    // inner is the 1-based position just after the opening marker: a marker of 2 bytes found at 3
    // gives 5.
    const int inner = p + int(open.size());
    const int q = find_text(text, close, inner, ignore_case);
    // An empty right marker is "found" at position 1, which lies before the inner text.
    if (q < inner)
        return {};
    // The text runs from byte offset inner - 1 up to the closing marker, which is q - inner bytes.
    return std::string(text.substr(size_t(inner - 1), size_t(q - inner)));
}

void split_characters(std::string_view text, std::vector<std::string> &out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        // CR LF is tested before the character length so that the pair stays one item.
        const bool line_break = text.substr(i, 2) == "\r\n";
        const size_t length = line_break ? 2 : gbk_char_length(text, i);
        out.emplace_back(text.substr(i, length));
        i += length;
    }
}

std::string remove_duplicates(std::string_view text, std::string_view separator, bool split_at_separator)
{
    std::vector<std::string> items;
    if (split_at_separator)
        items = split_text(text, separator);
    else
        split_characters(text, items);
    std::unordered_set<std::string> kept;
    std::string out;
    for (const std::string &item : items) {
        // insert reports false for an item already kept, so only first occurrences go on.
        if (!kept.insert(item).second)
            continue;
        // After the first kept item the set holds more than one, so the separator goes only
        // between items. With characters as items it joins characters.
        if (kept.size() > 1)
            out.append(separator);
        out.append(item);
    }
    return out;
}

int index_in_list(const std::vector<std::string> &list, std::string_view text)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return int(i + 1);
    return -1;
}

std::string join_bytes(std::initializer_list<std::string_view> buffers)
{
    std::string out;
    for (const std::string_view buffer : buffers)
        out.append(buffer);
    return out;
}

}  // namespace hemo
