#pragma once
// The word-list file: one entry per line, six fields separated by "|" (edition, grade, semester,
// lesson, serial number, word). Written for Windows as GBK with CR LF; a copy saved by a Linux
// editor (LF line ends, UTF-8 with or without byte-order mark) reads the same.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

constexpr int word_list_fields = 6;
using WordListFields = std::array<std::string, word_list_fields>;  // GBK

// The file's content as GBK; empty when it cannot be read or is not text.
std::string read_word_list(const QString &path);

// GBK bytes as they are; UTF-8 converted to GBK, the encoding decided as read_word_text does.
// Empty when the bytes are text in neither encoding.
std::string word_list_to_gbk(std::string bytes);

// Lines end at CR LF; in a file without any CR LF they end at LF. An unterminated last line counts only when not
// empty; empty content is one empty line.
std::vector<std::string_view> split_word_list_lines(std::string_view content);

// The six fields of a line, or nothing when the line does not hold exactly six. The split steps
// over double-byte characters; a "|" at the end of the line does not start an empty field.
std::optional<WordListFields> split_word_list_fields(std::string_view line);

}  // namespace hemo
