/*
 * Takes the lesson options off the command line and runs the lesson commands: finding words in a
 * text or picture, saving an own lesson, listing lessons, and turning --lesson NAME into --words.
 * take_lesson_arguments splits the arguments into lesson fields and the rest, leaving the rest
 * untouched for parse_sheets_options, and usage_conflict refuses mixes that cannot run.
 * run_lesson_command dispatches on whichever command field is set, while with_lesson_words serves
 * runs that make sheets. Results go to out, and messages for the user go to errors.
 */
#include "cli/lesson_commands.h"

#include "cli/sheets_options.h"
#include "cli/sheets_words.h"
#include "lessons/lesson_catalog.h"
#include "lessons/own_lessons.h"
#include "lessons/picture_reader.h"
#include "lessons/word_finder.h"
#include "pinyin/words.h"
#include "support/text/codec.h"
#include "wordlist/word_text_encoding.h"

#include <QDir>
#include <QFile>

namespace hemo {
namespace {

// A text or picture read for --find-words is at most this large.
constexpr qint64 largest_find_words_file = 64 * 1024 * 1024;

// Maps an option name to the field that takes its value. nullptr means the name is not a lesson
// option with a value; --lessons takes none and is handled by the caller.
QString *lesson_value_target(LessonArguments &arguments, const QString &name)
{
    if (name == QStringLiteral("--find-words"))
        return &arguments.find_words;
    if (name == QStringLiteral("--save-lesson"))
        return &arguments.save_lesson;
    if (name == QStringLiteral("--grade"))
        return &arguments.grade;
    if (name == QStringLiteral("--semester"))
        return &arguments.semester;
    if (name == QStringLiteral("--lesson"))
        return &arguments.lesson;
    return nullptr;
}

// Run once all arguments are taken, so their order on the command line does not matter. Returns
// the first problem found, or an empty string when there is none.
QString usage_conflict(const LessonArguments &a)
{
    // At most one command: --find-words together with --lessons counts as two and is refused.
    const int commands = int(!a.find_words.isEmpty()) + int(!a.save_lesson.isEmpty()) + int(a.list);
    if (commands > 1)
        return QStringLiteral("give one of --find-words, --save-lesson or --lessons");
    // Outside --save-lesson, --grade or --semester would be silently ignored, so it is refused
    // instead.
    if ((!a.grade.isEmpty() || !a.semester.isEmpty()) && a.save_lesson.isEmpty())
        return QStringLiteral("--grade and --semester go with --save-lesson");
    // --lesson supplies the words itself, so a command, or a --words or --words-file token left
    // among the other arguments, conflicts with it.
    if (!a.lesson.isEmpty() && (a.is_command() || a.rest.contains(QStringLiteral("--words")) ||
                                a.rest.contains(QStringLiteral("--words-file"))))
        return QStringLiteral("--lesson takes the place of --words and --words-file");
    // A non-number becomes 0 through toInt. The grade passes only when grade_text gives a
    // non-empty text for it.
    if (!a.grade.isEmpty() && grade_text(a.grade.toInt()).isEmpty())
        return QStringLiteral("--grade takes a whole number from 1 to 6");
    if (!a.semester.isEmpty() && !semester_text(a.semester))
        return QStringLiteral("--semester takes 上 or 下");
    return {};
}

// One word's pinyin as a single line. The word goes to GBK for the lookup and the result comes
// back to a QString, dropping the space the lookup leaves after its last syllable.
QString pinyin_of(const QString &word)
{
    std::string line = pinyin_line_of_word(codec::qstring_to_gbk(word));
    if (line.ends_with(' '))
        line.pop_back();
    return codec::gbk_to_qstring(line);
}

// Reads at most one byte past the limit, so a larger file is caught without reading all of it: a
// 100 MB file stops after 64 MB plus one byte and is refused.
std::optional<QByteArray> read_input(const QString &path, QTextStream &errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("无法读取 %1（%2）\n").arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.read(largest_find_words_file + 1);
    if (bytes.size() > largest_find_words_file) {
        errors << QStringLiteral("文件超过 %1 MB，不读：%2\n").arg(largest_find_words_file / (1024 * 1024)).arg(path);
        return std::nullopt;
    }
    return bytes;
}

// The words of a picture, read with the recognizer; progress on standard error.
std::optional<FoundWords> words_of_picture(const QByteArray &bytes, QTextStream &errors)
{
    const PictureLoad picture = load_picture(bytes);
    if (!picture.fault.isEmpty()) {
        errors << picture.fault << QLatin1Char('\n');
        return std::nullopt;
    }
    const PictureReading reading = read_picture(picture.image, shipped_word_dictionary());
    if (!reading.fault.isEmpty()) {
        errors << reading.fault << QLatin1Char('\n');
        return std::nullopt;
    }
    return find_words(reading.text.text, shipped_word_dictionary(), reading.text.unsure);
}

// Decodes by read_word_text's verdict. UTF-8 bytes are decoded directly, with a leading byte-order
// mark cut off so it does not become a character; otherwise the GBK bytes it produced are used.
std::optional<FoundWords> words_of_text(const QByteArray &bytes, QTextStream &errors)
{
    const WordTextReading text = read_word_text(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!text.fault.isEmpty()) {
        errors << QStringLiteral("不是文本也不是图片：%1\n").arg(text.fault);
        return std::nullopt;
    }
    const QString decoded = text.utf8 ? QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes)
                                      : codec::gbk_to_qstring(text.gbk);
    return find_words(decoded, shipped_word_dictionary());
}

// Picture or text is chosen from the bytes themselves, not from the file name. A read or
// recognition failure has already been reported by the helper, so only the exit is returned here.
SheetsExit find_words_command(const QString &path, QTextStream &out, QTextStream &errors)
{
    const std::optional<QByteArray> bytes = read_input(path, errors);
    if (!bytes)
        return sheets_failed;
    const std::optional<FoundWords> found =
        looks_like_picture(*bytes) ? words_of_picture(*bytes, errors) : words_of_text(*bytes, errors);
    if (!found)
        return sheets_failed;
    // A bounded result still prints every word it found; the notice goes to errors only.
    if (found->bounded)
        errors << bounded_words_message() << QLatin1Char('\n');
    for (const FoundWord &word : found->words)
        out << word.word << QLatin1Char('\t') << pinyin_of(word.word)
            << (word.unsure ? QStringLiteral("\t?") : QString()) << QLatin1Char('\n');
    out.flush();
    return sheets_done;
}

SheetsExit save_lesson_command(const LessonArguments &arguments, QTextStream &out, QTextStream &errors)
{
    // A message about the name is printed even when a name remains, as a notice; only an empty
    // cleaned name stops the save.
    const CleanedName name = clean_lesson_name(arguments.save_lesson);
    if (!name.message.isEmpty())
        errors << name.message << QLatin1Char('\n');
    if (name.name.isEmpty())
        return sheets_failed;
    // The remaining arguments are parsed as sheet options only to reach --words and --words-file.
    // A parse error gives the usage-error exit, not the plain failure.
    const ParsedSheetsOptions options = parse_sheets_options(arguments.rest);
    if (!options.options) {
        errors << options.error << QLatin1Char('\n');
        return sheets_usage_error;
    }
    const std::optional<SheetsWords> words =
        read_sheets_words_reporting(options.options->words, options.options->words_file, errors);
    if (!words)
        return sheets_failed;
    Lesson lesson;
    lesson.name = name.name;
    // Defaults are grade 1 when --grade is absent and 上册 when --semester is absent. Invalid values
    // were already refused by usage_conflict.
    lesson.grade = grade_text(arguments.grade.isEmpty() ? 1 : arguments.grade.toInt());
    lesson.semester = semester_text(arguments.semester).value_or(QStringLiteral("上册"));
    QStringList typed;
    for (const std::string &word : words->words)
        typed << codec::gbk_to_qstring(word);
    lesson.words = clean_lesson_words(typed);
    // A long lesson only draws a notice; it is still saved.
    if (lesson.words.size() > lesson_words_without_asking)
        errors << QStringLiteral("注意：这一课有 %1 个字词。\n").arg(lesson.words.size());
    // When the own lessons cannot be read, the save stops. Otherwise the file would be rewritten
    // from an incomplete list.
    LessonFileRead own = read_own_lessons();
    if (!own.fault.isEmpty()) {
        errors << own.fault << QLatin1Char('\n');
        return sheets_failed;
    }
    // Looked up before writing, only to say "replaced" or "saved"; with_lessons_added itself
    // replaces a lesson of the same name.
    const bool replaced = lesson_index(own.lessons, lesson.name) >= 0;
    const QString error =
        write_lesson_file(own_lessons_path(), with_lessons_added(own.lessons, {lesson}, DuplicateLessons::replace));
    if (!error.isEmpty()) {
        errors << error << QLatin1Char('\n');
        return sheets_failed;
    }
    out << QStringLiteral("%1 %2（%3 个字词）\n")
               .arg(replaced ? QStringLiteral("已替换") : QStringLiteral("已保存"), lesson.key())
               .arg(lesson.words.size());
    return sheets_done;
}

// A catalog fault is printed, but any lessons it did give are still listed. The run fails only
// when there are no lessons and there was a fault, so an empty catalog without a fault counts as
// done.
SheetsExit list_lessons_command(const QString &shipped_list, QTextStream &out, QTextStream &errors)
{
    const LessonCatalog catalog = all_lessons(shipped_list, own_lessons_path());
    if (!catalog.fault.isEmpty())
        errors << catalog.fault << QLatin1Char('\n');
    for (const CatalogLesson &entry : catalog.lessons)
        out << entry.lesson.key() << QLatin1Char('\t') << entry.lesson.words.size() << QLatin1Char('\n');
    out.flush();
    return catalog.lessons.empty() && !catalog.fault.isEmpty() ? sheets_failed : sheets_done;
}

}  // namespace

// Accepts both "--name VALUE" and "--name=VALUE". An "=" counts only in an argument starting with
// "--" and only after its first character. Every other argument, including the values of sheet
// options, stays in rest in its original order.
TakenLessonArguments take_lesson_arguments(const QStringList &arguments)
{
    LessonArguments taken;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inline_value = name.startsWith(QStringLiteral("--")) && equals > 0;
        QString value = inline_value ? name.mid(equals + 1) : QString();
        if (inline_value)
            name = name.left(equals);
        if (QString *target = lesson_value_target(taken, name)) {
            // A valued option that is the last argument has no value to take.
            if (!inline_value && i + 1 >= arguments.size())
                return {std::nullopt, QStringLiteral("%1 needs a value").arg(name)};
            *target = inline_value ? value : arguments[++i];
            // A blank value, such as "--grade=" or a --lesson of spaces only, counts as missing.
            if (target->trimmed().isEmpty())
                return {std::nullopt, QStringLiteral("%1 needs a value").arg(name)};
        } else if (name == QStringLiteral("--lessons") && !inline_value) {
            taken.list = true;
        } else {
            taken.rest << arguments[i];
        }
    }
    if (const QString error = usage_conflict(taken); !error.isEmpty())
        return {std::nullopt, error};
    return {taken, {}};
}

// Dispatches in the order of the fields. main calls this only when is_command() holds, so reaching
// the end means --lessons.
SheetsExit run_lesson_command(const LessonArguments &arguments, const QString &shipped_list, QTextStream &out,
                              QTextStream &errors)
{
    if (!arguments.find_words.isEmpty())
        return find_words_command(arguments.find_words, out, errors);
    if (!arguments.save_lesson.isEmpty())
        return save_lesson_command(arguments, out, errors);
    return list_lessons_command(shipped_list, out, errors);
}

// Without --lesson, the other arguments are returned as they are. With it, the lesson's words are
// added after them as one --words value joined by commas.
std::optional<QStringList> with_lesson_words(const LessonArguments &arguments, const QString &shipped_list,
                                             QTextStream &errors)
{
    if (arguments.lesson.isEmpty())
        return arguments.rest;
    const LessonCatalog catalog = all_lessons(shipped_list, own_lessons_path());
    const LessonMatch match = find_catalog_lesson(catalog.lessons, arguments.lesson);
    if (!match.lesson) {
        errors << QStringLiteral("没有这一课：%1\n").arg(arguments.lesson);
        // The closest names are listed one to an indented line, to help with a misspelled name.
        if (!match.closest.isEmpty())
            errors << QStringLiteral("最接近的：\n  ") << match.closest.join(QStringLiteral("\n  ")) << QLatin1Char('\n');
        return std::nullopt;
    }
    return arguments.rest + QStringList{QStringLiteral("--words"), match.lesson->lesson.words.join(u',')};
}

QString usage_with_lessons(const QString &sheets_usage)
{
    // The lesson options go after the other options, before the closing notes.
    QString usage = sheets_usage;
    // Finds the first blank line after the --help entry. Inserting a newline and the lesson text
    // between that blank line's two newlines leaves a blank line before and after the lesson
    // options.
    const qsizetype notes = usage.indexOf(QStringLiteral("\n\n"), usage.indexOf(QStringLiteral("  --help")));
    usage.insert(notes < 0 ? usage.size() : notes + 1, QLatin1Char('\n') + lesson_usage());
    return usage;
}

QString lesson_usage()
{
    return QStringLiteral(
        "Lessons (the shipped word list and your own, kept in $XDG_DATA_HOME/hemo/我的字词.txt):\n"
        "  --lesson NAME      a lesson's words in place of --words, for every kind of sheet,\n"
        "                     --dictation-audio and --print-pinyin; NAME as --lessons lists it, or\n"
        "                     its last part when that is unique\n"
        "  --lessons          list all lessons as edition/grade/semester/name<TAB>word count\n"
        "  --save-lesson NAME save --words or --words-file as an own lesson (one of that name is\n"
        "                     replaced), with --grade 1-6 (default 1) and --semester 上|下 (default 上)\n"
        "  --find-words FILE  print the words found in a text or a picture (PNG, JPEG), one a line:\n"
        "                     word<TAB>pinyin, and <TAB>? when a character was hard to read\n");
}

}  // namespace hemo
