#include "cli/pinyin_listing.h"

#include "cli/sheets_words.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <optional>

namespace hemo {

SheetsExit print_pinyin(const SheetsOptions &options, QTextStream &out, QTextStream &errors)
{
    const SheetsWordsRead read = read_sheets_words(options.words, options.words_file);
    if (!read.words) {
        errors << read.refusal << QLatin1Char('\n');
        return sheets_failed;
    }
    const std::optional<SheetsWords> &words = read.words;
    print_reading_warnings(*words, errors);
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
