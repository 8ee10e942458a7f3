/*
 * Reads a word-list file into GBK text and splits it into lines and six-field entries.
 * read_word_list_content opens the file and leaves the choice of encoding to read_word_text.
 * Callers split the result with split_word_list_lines and split_word_list_fields, and
 * word_list_line_fault recounts the same split to word its message.
 */
#include "wordlist/word_list_file.h"

#include "support/text/gbk_text.h"
#include "wordlist/word_text_encoding.h"

#include <QFile>

namespace hemo {

WordListContent read_word_list_content(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法读取文件")};
    WordTextReading reading = read_word_text(file.readAll().toStdString());
    // A fault means the bytes are text in neither encoding; the partly converted content is
    // dropped.
    if (!reading.fault.isEmpty())
        return {{}, reading.fault};
    return {std::move(reading.gbk), {}};
}

std::string read_word_list(const QString &path)
{
    return read_word_list_content(path).gbk;
}

std::string word_list_to_gbk(std::string bytes)
{
    WordTextReading reading = read_word_text(bytes);
    // An empty result means either empty input or refused bytes; callers cannot tell them apart
    // here.
    return reading.fault.isEmpty() ? std::move(reading.gbk) : std::string();
}

std::vector<std::string_view> split_word_list_lines(std::string_view content)
{
    // A file written with CR LF keeps its rule that a lone LF is no line break; only a file
    // without any CR LF is split at LF.
    const std::string_view separator = content.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t end = content.find(separator); end != std::string_view::npos; end = content.find(separator, start)) {
        lines.push_back(content.substr(start, end - start));
        start = end + separator.size();
    }
    // "a\r\nb\r\n" gives "a" and "b", since start then equals the size; "a\r\nb" also gives "b";
    // empty content gives one empty line.
    if (start < content.size() || content.empty())
        lines.push_back(content.substr(start));
    return lines;
}

std::optional<WordListFields> split_word_list_fields(std::string_view line)
{
    std::vector<std::string> pieces = split_text(line, "|");
    if (pieces.size() != word_list_fields)
        return std::nullopt;
    WordListFields fields;
    std::move(pieces.begin(), pieces.end(), fields.begin());
    return fields;
}

QString word_list_line_fault(size_t number, std::string_view line, std::string_view content)
{
    // Empty content is reported as an empty file, whatever line and number are passed in.
    if (content.empty())
        return QStringLiteral("文件是空的");
    // The split of split_word_list_fields, which keeps only the verdict.
    return QStringLiteral("第 %1 行：应有 %2 个字段，实有 %3 个")
        .arg(number)
        .arg(word_list_fields)
        .arg(split_text(line, "|").size());
}

}  // namespace hemo
