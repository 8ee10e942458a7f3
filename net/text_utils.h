#pragma once
// Small text and byte operations shared by the network code and the page composition. Texts
// are GBK byte strings; positions count bytes and are 1-based, and a double-byte character is
// always stepped over as one unit (see support/gbk_text.h). Byte buffers are std::string too.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

// Percent-encodes every byte as "%XX" (upper-case hex). With keep_unreserved, "-", ".", digits
// and ASCII letters stay as they are; "/", "_", "~" and the space are always encoded. With
// to_utf8 the UTF-8 bytes of the text are encoded instead of its GBK bytes.
std::string url_encode(std::string_view text, bool keep_unreserved = false, bool to_utf8 = false);

// The UTF-8 bytes of a GBK text.
std::string text_to_utf8(std::string_view text);

// The characters before a separator. start >= 0 searches forward from position start (0 means 1),
// so the first occurrence counts; start < 0 searches backward, -1 from the last byte, -2 from the
// one before it, and so on. Empty text when the separator is not found.
std::string text_before(std::string_view text, std::string_view separator, int start = 0,
                        bool ignore_case = false);

// The characters after a separator. start >= 0 searches backward from position len - start, so 0
// finds the last occurrence; start < 0 searches forward from position |start|. Empty text when the
// separator is not found.
std::string text_after(std::string_view text, std::string_view separator, int start = 0,
                       bool ignore_case = false);

// The characters between the first `left` found from `start` (0 or 1: the beginning) and the next
// `right` after it. "#引号" in either marker stands for a double quote, so callers can write
// markers holding quotes. Empty text when either marker is missing.
std::string text_between(std::string_view text, std::string_view left, std::string_view right, int start = 0,
                         bool ignore_case = false);

// Replaces `out` by the characters of the text: a double-byte character is one item, CR LF is one
// item, every other byte (a lone lead byte at the very end included) is an item of its own.
void split_characters(std::string_view text, std::vector<std::string> &out);

// Drops exact repeats, keeping first occurrences, and joins what is left with the separator.
// The items are the pieces between separators, or the characters when split_at_separator is false.
std::string remove_duplicates(std::string_view text, std::string_view separator, bool split_at_separator);

// The 1-based index of the first element equal to `text`, or -1.
int index_in_list(const std::vector<std::string> &list, std::string_view text);

// The buffers' bytes one after another.
std::string join_bytes(std::initializer_list<std::string_view> buffers);

}  // namespace hemo
