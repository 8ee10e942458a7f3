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

// A word-list file as read: its content as GBK, or why there is none.
struct WordListContent {
    std::string gbk;
    QString fault;  // "无法读取文件", or where the bytes stop being text; empty when read
};
WordListContent read_word_list_content(const QString &path);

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

// Why line `number` (from 1) of a file is no entry, counted as split_word_list_fields counts:
// "第 3 行：应有 6 个字段，实有 2 个". An empty file (one empty line) is "文件是空的".
QString word_list_line_fault(size_t number, std::string_view line, std::string_view content);

}  // namespace hemo
