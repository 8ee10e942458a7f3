#pragma once
// The words of a hemo-sheets run, from the command line or from a file.

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace hemo {

struct SheetsWords {
    std::vector<std::string> words;  // GBK
    std::string export_name;         // GBK, safe as a file name
    QString unprintable;             // characters GBK cannot hold: they print as "?"
};

// Words typed as in the edit box: the same trimming, comma rules and export name.
std::optional<SheetsWords> words_from_text(const QString &text);

// Words of a GBK or UTF-8 file, separated by commas (either kind) or line breaks; each word is
// trimmed and blank ones are skipped. Nothing when the file cannot be read or holds no word.
std::optional<SheetsWords> words_from_file(const QString &path);

// The words in runs of at most `per_sheet`, one run per sheet.
std::vector<std::vector<std::string>> split_into_sheets(const std::vector<std::string> &words, size_t per_sheet);

}  // namespace hemo
