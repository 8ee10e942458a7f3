// libFuzzer target for the print-request text: any bytes as the edit box's GBK text, split into
// words and turned into the export file name; the same bytes read as UTF-8 go through the search
// for characters that cannot be printed. Checks, besides the sanitizers: the file name is never
// empty and can never leave the export folder, no word holds a "," that stands as a character
// of its own, and every character named as unprintable really is one GBK cannot hold.

#include "copybook/print_request.h"
#include "copybook/unprintable_characters.h"
#include "fuzz/fuzz_checks.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using hemo::fuzz::check;

namespace {

void check_file_name(const std::string &export_name)
{
    const QString name = hemo::codec::gbk_to_qstring(export_name);
    // ".pdf" follows the name, so "." or ".." alone cannot name a folder.
    check(!name.isEmpty());
    check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")));
    for (const QChar c : name)
        check(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

// A "," that is the second byte of a double-byte character belongs to that character.
bool has_separator(std::string_view word)
{
    for (size_t i = 0; i < word.size(); i += hemo::gbk_char_length(word, i))
        if (word[i] == ',')
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    check_file_name(hemo::make_export_name(text));
    if (const auto request = hemo::make_print_request(text)) {
        check_file_name(request->export_name);
        for (const std::string &word : request->print_words)
            check(!has_separator(word));
    }
    const QString unprintable = hemo::unprintable_characters(QString::fromUtf8(text.data(), qsizetype(text.size())));
    for (const char32_t code_point : unprintable.toUcs4())
        check(hemo::codec::qstring_to_gbk(QString::fromUcs4(&code_point, 1)) == "?");
    hemo::unprintable_message(unprintable);
    return 0;
}
