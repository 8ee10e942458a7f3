#include "wordlist/word_list_file.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QFile>

#include <algorithm>

namespace hemo {
namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// Pinyin letters as GBK holds them (its pinyin row), the only letters below U+2000 a word list
// written in UTF-8 is expected to hold.
bool is_pinyin_letter(char32_t c)
{
    constexpr std::u32string_view letters = U"āáǎàēéěèêīíǐìōóǒòūúǔùüǖǘǚǜḿńňǹɑɡ";
    return letters.find(c) != std::u32string_view::npos;
}

// Whether every non-ASCII character is Chinese-range text (U+2000 and above) or a pinyin
// letter, with at least one of the former: the UTF-8 form of a pinyin letter is itself a GBK
// character (猫 is C3 A8, which UTF-8 reads as è), so pinyin alone proves nothing.
bool holds_only_word_list_characters(std::string_view utf8)
{
    bool any_chinese = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = codec::next_utf8_code_point(utf8, i);
        if (c >= 0x2000)
            any_chinese = true;
        else if (c >= 0x80 && !is_pinyin_letter(c))
            return false;
    }
    return any_chinese;
}

// A character GBK cannot hold turns into "?" on the way to GBK.
bool gbk_holds_everything(std::string_view utf8, const std::string &gbk)
{
    return std::count(gbk.begin(), gbk.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

}  // namespace

std::string read_word_list(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return word_list_to_gbk(file.readAll().toStdString());
}

std::string word_list_to_gbk(std::string bytes)
{
    const std::string_view view(bytes);
    if (view.starts_with(utf8_bom))
        return codec::utf8_to_gbk(view.substr(utf8_bom.size()));
    // Short GBK texts are often well-formed UTF-8 too: "小学" (D0 A1 D1 A7) reads as two
    // Cyrillic letters. A word list holds Chinese text, punctuation and pinyin, never Cyrillic,
    // Greek or Latin-1 letters, so UTF-8 that decodes to anything else is taken as GBK.
    if (!codec::is_valid_utf8(view))
        return bytes;
    if (!holds_only_word_list_characters(view))
        return bytes;
    std::string gbk = codec::utf8_to_gbk(view);
    return gbk_holds_everything(view, gbk) ? gbk : bytes;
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

}  // namespace hemo
