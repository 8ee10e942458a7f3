#include "cli/pinyin_listing.h"

#include "cli/sheets_words.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <optional>

namespace hemo {

SheetsExit print_pinyin(const SheetsOptions &options, QTextStream &out, QTextStream &errors)
{
    const std::optional<SheetsWords> words = read_sheets_words_reporting(options.words, options.words_file, errors);
    if (!words)
        return sheets_failed;
    for (const std::string &word : words->words) {
        std::string line = pinyin_line_of_word(word);
        // The page's line ends in a space after its last syllable; a listing has no use for it.
        if (line.ends_with(' '))
            line.pop_back();
        out << codec::gbk_to_qstring(word) << QLatin1Char('\t') << codec::gbk_to_qstring(line) << QLatin1Char('\n');
    }
    out.flush();
    return sheets_done;
}

}  // namespace hemo
