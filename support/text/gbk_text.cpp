/*
 * Searching, replacing, splitting, trimming and cutting of GBK byte strings, using 1-based byte
 * positions. Every scan moves forward by gbk_char_length, so a match is tried only at a character
 * boundary and never at the second byte of a double-byte character. matches_at compares at one
 * such boundary and, when case is ignored, folds only ASCII letters. Search results are 1-based
 * byte offsets, with -1 for not found. left_text, right_text and mid_text count bytes, not
 * characters.
 */
#include "support/text/gbk_text.h"

#include <algorithm>

namespace hemo {
namespace {

char fold(char c)
{
    // Only ASCII a–z are folded; every other byte is returned as is.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether `what` stands at byte index `at` of `text`. With ignore_case only single-byte
// characters fold: the second byte of a double-byte character may look like a letter.
bool matches_at(std::string_view text, size_t at, std::string_view what, bool ignore_case)
{
    // This bound is checked first, so neither comparison below reads past the end of `text`.
    if (at + what.size() > text.size())
        return false;
    if (!ignore_case)
        return text.compare(at, what.size(), what) == 0;
    for (size_t k = 0; k < what.size();) {
        const size_t length = gbk_char_length(what, k);
        // Double-byte characters are compared exactly; only single bytes go through fold.
        if (length == 2) {
            if (text[at + k] != what[k] || text[at + k + 1] != what[k + 1])
                return false;
        } else if (fold(text[at + k]) != fold(what[k])) {
            return false;
        }
        k += length;
    }
    return true;
}

// Calls `visit(index)` for each character boundary (0-based) from `from` on, until it returns false.
template <typename Visit>
void for_each_boundary(std::string_view text, size_t from, Visit visit)
{
    // The walk always starts at 0 so that boundaries stay aligned; a `from` that falls inside a
    // double-byte character starts at the next boundary.
    for (size_t i = 0; i < text.size(); i += gbk_char_length(text, i))
        if (i >= from && !visit(i))
            return;
}

}  // namespace

int find_text(std::string_view text, std::string_view what, int start, bool ignore_case)
{
    // An empty text gives -1 even for an empty `what`. An empty `what` in any other text gives 1,
    // whatever the start.
    if (text.empty())
        return -1;
    if (what.empty())
        return 1;
    // start is 1-based, and 0 or a negative start means 1. For "abcabc", "c" with start 4 begins
    // at index 3, matches at index 5 and returns 6.
    const size_t from = start > 1 ? size_t(start - 1) : 0;
    int found = -1;
    for_each_boundary(text, from, [&](size_t i) {
        if (!matches_at(text, i, what, ignore_case))
            return true;
        found = int(i + 1);
        return false;
    });
    return found;
}

int find_text_backward(std::string_view text, std::string_view what, int start, bool ignore_case)
{
    if (text.empty())
        return -1;
    if (what.empty())
        return 1;
    // `last` is the latest index at which a match may begin; the match itself may run past it. A
    // start that is 0, negative or beyond the text searches from the end. For "abcabc", "bc" with
    // start 4 gives last = 3 and returns 2.
    const size_t last = start > 0 && size_t(start) <= text.size() ? size_t(start - 1) : text.size() - 1;
    int found = -1;
    for_each_boundary(text, 0, [&](size_t i) {
        // The walk goes forward and keeps overwriting `found`, so the match nearest to `last`
        // wins.
        if (i > last)
            return false;
        if (matches_at(text, i, what, ignore_case))
            found = int(i + 1);
        return true;
    });
    return found;
}

std::string replace_text(std::string_view text, std::string_view what, std::string_view replacement, int start,
                         int count, bool ignore_case)
{
    // A negative count replaces every match from the start.
    if (what.empty() || count == 0)
        return std::string(text);
    const size_t from = start > 1 ? size_t(start - 1) : 0;
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;  // bytes of `text` already in `out`
    int done = 0;
    for (size_t i = 0; i < text.size();) {
        // After a match the scan jumps past it, so replaced text is never rescanned and matches do
        // not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        if (i >= from && (count < 0 || done < count) && matches_at(text, i, what, ignore_case)) {
            out.append(text.substr(copied, i - copied)).append(replacement);
            i += what.size();
            copied = i;
            ++done;
            continue;
        }
        i += gbk_char_length(text, i);
    }
    out.append(text.substr(std::min(copied, text.size())));
    return out;
}

std::vector<std::string> split_text(std::string_view text, std::string_view separator)
{
    std::vector<std::string> items;
    // An empty text gives no items, and an empty separator gives the whole text as one item.
    if (text.empty())
        return items;
    if (separator.empty()) {
        items.emplace_back(text);
        return items;
    }
    size_t piece_start = 0;
    for (size_t i = 0; i < text.size();) {
        if (matches_at(text, i, separator, false)) {
            items.emplace_back(text.substr(piece_start, i - piece_start));
            i += separator.size();
            piece_start = i;
            continue;
        }
        i += gbk_char_length(text, i);
    }
    // A trailing separator adds no empty last item, but leading or doubled ones do: "a,b," gives
    // a, b; ",a" gives "", a; "a,,b" gives a, "", b.
    if (piece_start < text.size())
        items.emplace_back(text.substr(piece_start));
    return items;
}

std::string trim_text(std::string_view text)
{
    constexpr std::string_view full_width_space = "\xA1\xA1";
    size_t begin = 0;
    for (;;) {
        // Only ASCII spaces and the two-byte full-width space are trimmed; tabs and line breaks
        // stay. The scan begins at byte 0 and moves one byte per space or two per full-width
        // space, so it stays on character boundaries.
        if (begin < text.size() && text[begin] == ' ')
            begin += 1;
        else if (text.substr(begin).starts_with(full_width_space))
            begin += 2;
        else
            break;
    }
    // Trailing spaces are found on character boundaries, so the A1 of a character such as
    // A1 A1 preceded by a lead byte is never mistaken for half a space.
    size_t end = begin;
    for (size_t i = begin; i < text.size();) {
        const size_t length = gbk_char_length(text, i);
        const bool space = (length == 1 && text[i] == ' ') || text.substr(i, length) == full_width_space;
        i += length;
        // `end` moves to just after each character that is not a space, so it ends up after the
        // last one.
        if (!space)
            end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string to_upper_ascii(std::string_view text)
{
    std::string out(text);
    // Only the first byte of each character is folded, which leaves second bytes that look like
    // letters alone.
    for (size_t i = 0; i < out.size(); i += gbk_char_length(out, i))
        out[i] = fold(out[i]);
    return out;
}

std::string left_text(std::string_view text, int count)
{
    // count is in bytes, and a count larger than the text is cut to its length by substr.
    return count <= 0 ? std::string() : std::string(text.substr(0, size_t(count)));
}

std::string right_text(std::string_view text, int count)
{
    if (count <= 0)
        return {};
    const size_t n = std::min(text.size(), size_t(count));
    return std::string(text.substr(text.size() - n));
}

std::string mid_text(std::string_view text, int start, int count)
{
    // start is 1-based, and 0 or a negative start means 1. substr stops count at the end of the
    // text.
    const size_t from = start > 1 ? size_t(start - 1) : 0;
    if (count <= 0 || from >= text.size())
        return {};
    return std::string(text.substr(from, size_t(count)));
}

std::string replace_several(std::string_view text, std::span<const ReplacePair> pairs, ReplaceOptions options)
{
    std::string result(text);
    // Positions are 1-based, so a start of 0 or less means 1. case_sensitive is inverted to give
    // replace_text's ignore_case.
    const int start = options.start > 0 ? options.start : 1;
    for (const ReplacePair &pair : pairs) {
        if (pair.find.empty())
            continue;
        // Each pair works on the result of the pairs before it, so a→b followed by b→c turns "a"
        // into "c".
        result = replace_text(result, pair.find, pair.replacement, start, options.count, !options.case_sensitive);
    }
    return result;
}

}  // namespace hemo
