/*
 * Turns the words of a hemo-sheets run, typed on the command line or read from a file, into GBK
 * words ready to print. Typed text goes through make_print_request, the same path as the edit box.
 * A file is read with a size bound, decoded by read_word_text and split by split_print_words. Both
 * paths end in finished_words, which cuts words longer than a row and builds the export name.
 * read_sheets_words chooses the path, and read_sheets_words_reporting also prints the refusal or
 * the warnings.
 */
#include "cli/sheets_words.h"

#include "copybook/copybook_page.h"
#include "copybook/print_request.h"
#include "copybook/unprintable_characters.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"
#include "wordlist/word_text_encoding.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace hemo {
namespace {

QString shown_path(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file's bytes, reading no more than one byte past the limit, so /dev/zero or a pipe that
// never ends is refused instead of filling the memory.
std::optional<QByteArray> read_bounded(QFile &file, QString &refusal)
{
    // Built once because two places refuse for size. With the 64 MiB limit, the MB figure is
    // 67108864 / 1048576 = 64.
    const QString too_large = QStringLiteral("字词文件超过 %1 MB，不读：%2")
                                  .arg(words_file_byte_limit / (1024 * 1024))
                                  .arg(shown_path(file.fileName()));
    // A regular file's size is known before reading, so it is refused at once. A sequential device
    // reports no useful size, so only the read loop below bounds it.
    if (!file.isSequential() && file.size() > words_file_byte_limit) {
        refusal = too_large;
        return std::nullopt;
    }
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk =
            file.read(std::min<qint64>(1024 * 1024, words_file_byte_limit + 1 - bytes.size()));
        // An empty read means end of data or a read error. The loop ends the same way for both,
        // and the error check after it tells them apart.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > words_file_byte_limit) {
            refusal = too_large;
            return std::nullopt;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        refusal =
            QStringLiteral("无法读取字词文件 %1（%2）").arg(shown_path(file.fileName()), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// A row holds copybook_cells_per_row characters: a longer word is cut to them, and the
// warning names it (shortened, since such a word may be any length).
QStringList cut_long_words(std::vector<std::string> &words)
{
    QStringList cut;
    for (std::string &word : words) {
        size_t end = 0;
        int characters = 0;
        // Counts characters rather than bytes: gbk_char_length gives the byte length of the
        // character starting at `end`, so a two-byte character advances `end` by 2 but counts
        // once.
        while (end < word.size() && characters < copybook_cells_per_row) {
            end += gbk_char_length(word, end);
            ++characters;
        }
        // The whole word fitted within the row's cells, so it is kept unchanged and not named.
        if (end >= word.size())
            continue;
        cut << codec::gbk_to_qstring(word.substr(0, end)) + QStringLiteral("…");
        word.resize(end);
    }
    if (cut.isEmpty())
        return {};
    // At most five cut words are named. For example, with 7 cut words, the first five are joined
    // with "、" and " 等" is added, while the count still says 7.
    constexpr qsizetype named = 5;
    QString list = cut.mid(0, named).join(QStringLiteral("、"));
    if (cut.size() > named)
        list += QStringLiteral(" 等");
    return {QStringLiteral("%1 个字词超过一行的 %2 格，只印前 %2 个字：%3")
                .arg(cut.size())
                .arg(copybook_cells_per_row)
                .arg(list)};
}

// Long words are cut before the names are joined, so the export name matches what is printed. Each
// word is followed by a comma in the joined text.
SheetsWords finished_words(std::vector<std::string> words, const QString &unprintable)
{
    SheetsWords result;
    result.warnings = cut_long_words(words);
    std::string joined;
    for (const std::string &word : words)
        joined += word + ",";
    result.export_name = make_export_name(joined);
    result.words = std::move(words);
    result.unprintable = unprintable;
    return result;
}

}  // namespace

SheetsWordsRead words_from_text(const QString &text)
{
    // The text is converted to GBK first, because make_print_request works on GBK bytes as the
    // window's path does.
    const std::optional<PrintRequest> request = make_print_request(codec::qstring_to_gbk(text));
    // A request whose words all trim to nothing is refused the same way as no request at all.
    const bool any_word =
        request && std::any_of(request->print_words.begin(), request->print_words.end(),
                               [](const std::string &word) { return !trim_text(word).empty(); });
    if (!any_word)
        return {std::nullopt, QStringLiteral("无打印文本！")};
    // Unprintable characters are found in the original QString, since the GBK conversion has
    // already replaced them.
    SheetsWords words = finished_words(request->print_words, unprintable_characters(text));
    // Replaces the name finished_words made from the cut words with the request's own name.
    words.export_name = request->export_name; // named as the window names it
    return {std::move(words), {}};
}

SheetsWordsRead words_from_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                QStringLiteral("无法读取字词文件 %1（%2）").arg(shown_path(path), file.errorString())};
    QString refusal;
    const std::optional<QByteArray> bytes = read_bounded(file, refusal);
    if (!bytes)
        return {std::nullopt, refusal};
    const WordTextReading text = read_word_text(std::string_view(bytes->constData(), size_t(bytes->size())));
    if (!text.fault.isEmpty())
        return {std::nullopt, QStringLiteral("字词文件 %1 不是文本：%2").arg(shown_path(path), text.fault)};
    // One word or several a line, split as typed words are; a file has no free rows.
    std::vector<std::string> words = split_print_words(text.gbk);
    // Blank lines or repeated separators leave empty entries, and they are dropped here.
    std::erase_if(words, [](const std::string &word) { return word.empty(); });
    if (words.empty())
        return {std::nullopt, QStringLiteral("字词文件中没有字词：%1").arg(shown_path(path))};
    // Only a UTF-8 file can hold characters that GBK cannot; there they would turn into "?" unseen.
    QString unprintable;
    if (text.utf8)
        unprintable = unprintable_characters(
            QString::fromUtf8(bytes->startsWith("\xEF\xBB\xBF") ? bytes->mid(3) : *bytes));
    return {finished_words(std::move(words), unprintable), {}};
}

SheetsWordsRead read_sheets_words(const QString &text, const QString &file)
{
    // An empty path means the --words text is used; when a path is given, the text is ignored.
    return file.isEmpty() ? words_from_text(text) : words_from_file(file);
}

void print_reading_warnings(const SheetsWords &words, QTextStream &errors)
{
    if (!words.unprintable.isEmpty())
        errors << unprintable_message(words.unprintable) << QLatin1Char('\n');
    for (const QString &warning : words.warnings)
        errors << warning << QLatin1Char('\n');
}

std::optional<SheetsWords> read_sheets_words_reporting(const QString &text, const QString &file,
                                                       QTextStream &errors)
{
    SheetsWordsRead read = read_sheets_words(text, file);
    if (!read.words) {
        errors << read.refusal << QLatin1Char('\n');
        return std::nullopt;
    }
    print_reading_warnings(*read.words, errors);
    return std::move(read.words);
}

}  // namespace hemo
