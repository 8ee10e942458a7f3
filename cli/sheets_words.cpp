#include "cli/sheets_words.h"

#include "wordlist/word_list_file.h"
#include "copybook/print_request.h"
#include "copybook/unprintable_characters.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QFile>

namespace hemo {
namespace {

// The file's characters as word_list_to_gbk reads them: only a UTF-8 file can hold characters
// that GBK cannot, and there they would turn into "?" unseen.
QString unicode_text(QByteArray bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom)
        bytes.remove(0, 3);
    return bom || codec::is_valid_utf8(bytes.toStdString()) ? QString::fromUtf8(bytes) : QString();
}

}  // namespace

std::optional<SheetsWords> words_from_text(const QString &text)
{
    const std::optional<PrintRequest> request = make_print_request(codec::qstring_to_gbk(text));
    if (!request)
        return std::nullopt;
    return SheetsWords{request->print_words, request->export_name, unprintable_characters(text)};
}

std::optional<SheetsWords> words_from_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::string content = word_list_to_gbk(bytes.toStdString());
    const std::string one_line =
        replace_several(content, {{"\r\n", ","}, {"\n", ","}, {"\r", ","}, {"\xA3\xAC", ","}});
    SheetsWords result;
    for (const std::string &piece : split_text(one_line, ",")) {
        std::string word = trim_text(piece);
        if (!word.empty())
            result.words.push_back(std::move(word));
    }
    if (result.words.empty())
        return std::nullopt;
    std::string joined;
    for (const std::string &word : result.words)
        joined += word + ",";
    result.export_name = make_export_name(joined);
    result.unprintable = unprintable_characters(unicode_text(bytes));
    return result;
}

std::vector<std::vector<std::string>> split_into_sheets(const std::vector<std::string> &words, size_t per_sheet)
{
    std::vector<std::vector<std::string>> sheets;
    for (size_t first = 0; first < words.size(); first += per_sheet) {
        const size_t last = std::min(words.size(), first + per_sheet);
        sheets.emplace_back(words.begin() + std::ptrdiff_t(first), words.begin() + std::ptrdiff_t(last));
    }
    return sheets;
}

}  // namespace hemo
