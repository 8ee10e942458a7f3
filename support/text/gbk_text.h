#pragma once
// The basic operations on GBK texts that every module shares. Positions and lengths count
// bytes and are 1-based; a byte of 0x80 or more and the byte after it form one double-byte
// character, which every search, split and replacement steps over as one unit, so an ASCII
// separator never matches the second byte of a character. Case-insensitive comparison folds
// ASCII letters only.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

// Length in bytes of the character that starts at byte index `i` (0-based): 2 for a byte of
// 0x80 or more that is not the last byte, else 1.
inline size_t gbk_char_length(std::string_view text, size_t i)
{
    return static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
}

// Position of the first occurrence of `what` that starts at or after `start` (values below 1
// mean 1), or -1. An empty `what` is found at position 1 of any non-empty text.
int find_text(std::string_view text, std::string_view what, int start = 1, bool ignore_case = false);

// Position of the last occurrence of `what` that starts at or before `start` (values beyond
// the text, and 0 or less, mean the end), or -1.
int find_text_backward(std::string_view text, std::string_view what, int start = 0, bool ignore_case = false);

// Replaces non-overlapping occurrences from left to right, beginning at position `start`
// (bytes before it are copied unchanged), at most `count` times (negative: all).
std::string replace_text(std::string_view text, std::string_view what, std::string_view replacement,
                         int start = 1, int count = -1, bool ignore_case = false);

// Cuts at every occurrence of the separator: a leading separator gives an empty first item,
// a trailing one gives no empty last item, an empty text gives no items.
std::vector<std::string> split_text(std::string_view text, std::string_view separator);

// Removes leading and trailing ASCII spaces and full-width spaces (A1 A1); nothing else.
std::string trim_text(std::string_view text);

// Upper-cases ASCII letters; double-byte characters are stepped over untouched.
std::string to_upper_ascii(std::string_view text);

// Byte counts; a count of 0 or less gives an empty text, a count beyond the text what there is.
std::string left_text(std::string_view text, int count);
std::string right_text(std::string_view text, int count);
// `count` bytes from the 1-based position `start`.
std::string mid_text(std::string_view text, int start, int count);

// Whether `text` contains `what` (exact, character-aware).
inline bool contains_text(std::string_view text, std::string_view what) { return find_text(text, what) > 0; }

struct ReplacePair {
    std::string_view find;
    std::string_view replacement;
};

struct ReplaceOptions {
    int count = -1;               // replacements per pair; negative: every occurrence
    int start = 0;                // 1-based position where matching begins; 0 means 1
    bool case_sensitive = false;  // false: ASCII letters match regardless of case
};

// Applies the pairs one after another, each to the result of the previous one. A pair with an
// empty find text changes nothing.
std::string replace_several(std::string_view text, std::span<const ReplacePair> pairs, ReplaceOptions options = {});
inline std::string replace_several(std::string_view text, std::initializer_list<ReplacePair> pairs,
                                   ReplaceOptions options = {})
{
    return replace_several(text, std::span<const ReplacePair>(pairs.begin(), pairs.size()), options);
}

}  // namespace hemo
