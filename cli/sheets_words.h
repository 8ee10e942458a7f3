#pragma once
// The words of a hemo-sheets run, from the command line or from a file.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <string>
#include <vector>

namespace hemo {

// A words file larger than this is refused before it is read whole: no word list comes near it.
inline constexpr qint64 words_file_byte_limit = 64 * 1024 * 1024;

struct SheetsWords {
    std::vector<std::string> words; // GBK, none longer than a row's cells
    std::string export_name;        // GBK, safe as a file name
    QString unprintable;            // characters GBK cannot hold: they print as "?"
    QStringList warnings;           // what the reading changed (words cut to a row), to print
};

struct SheetsWordsRead {
    std::optional<SheetsWords> words;
    QString refusal; // why there are no words, a whole message; empty when there are
};

// Words typed as in the edit box: the same trimming, comma rules and export name. Text of only
// separators and blanks is no words.
SheetsWordsRead words_from_text(const QString &text);

// Words of a GBK or UTF-8 text file (at most words_file_byte_limit bytes), separated by commas
// (either kind) or line breaks; each word is trimmed and blank ones are skipped. A file that is
// not text, or holds no word, is refused.
SheetsWordsRead words_from_file(const QString &path);

// From --words-file when `file` is given, else from --words.
SheetsWordsRead read_sheets_words(const QString &text, const QString &file);

// Prints the unprintable characters and what the reading changed, a line each.
void print_reading_warnings(const SheetsWords &words, QTextStream &errors);

// read_sheets_words, with the refusal or the reading's warnings printed to `errors`.
std::optional<SheetsWords> read_sheets_words_reporting(const QString &text, const QString &file,
                                                       QTextStream &errors);

}  // namespace hemo
