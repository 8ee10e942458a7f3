/*
 * Reads a lesson file through the word-list reader and writes lessons back in the same six-field
 * row format. Reading stops at the first line that does not split into fields and reports it with
 * the file's path. Otherwise rows are grouped by key into lessons in the order of their first
 * rows, each row adding its sixth field as the next word. Writing builds the whole text in memory
 * and hands it to QSaveFile.
 */
#include "lessons/lesson_file.h"

#include "support/text/codec.h"
#include "wordlist/word_list_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace hemo {
namespace {

QString field(const WordListFields &fields, int i)
{
    // Fields hold GBK bytes; each is converted as it is taken.
    return codec::gbk_to_qstring(fields[size_t(i)]);
}

// Only the first four fields make the lesson; the caller adds the word, and the serial-number
// field is not used.
Lesson lesson_of_row(const WordListFields &fields)
{
    Lesson lesson;
    lesson.edition = field(fields, 0);
    lesson.grade = field(fields, 1);
    lesson.semester = field(fields, 2);
    lesson.name = field(fields, 3);
    return lesson;
}

QString file_fault(const QString &path, const QString &fault)
{
    return QStringLiteral("“%1”不是字词表：%2").arg(QDir::toNativeSeparators(path), fault);
}

}  // namespace

LessonFileRead read_lesson_file(const QString &path)
{
    const WordListContent content = read_word_list_content(path);
    if (!content.fault.isEmpty())
        return {{}, file_fault(path, content.fault)};
    LessonFileRead read;
    // Maps a key to its lesson's place in read.lessons; try_emplace stores the place only for a
    // key not seen before, which is where the new lesson is pushed.
    std::map<QString, size_t> index_of_key;
    size_t number = 0;
    for (std::string_view line : split_word_list_lines(content.gbk)) {
        ++number;
        const std::optional<WordListFields> fields = split_word_list_fields(line);
        if (!fields)
            return {{}, file_fault(path, word_list_line_fault(number, line, content.gbk))};
        Lesson row = lesson_of_row(*fields);
        const auto [at, added] = index_of_key.try_emplace(row.key(), read.lessons.size());
        if (added)
            read.lessons.push_back(std::move(row));
        // Words follow the row order, not the serial numbers: rows numbered 3, 1, 2 keep that
        // order.
        read.lessons[at->second].words << field(*fields, 5);
    }
    return read;
}

QByteArray lesson_file_text(const std::vector<Lesson> &lessons)
{
    QString text;
    for (const Lesson &lesson : lessons)
        for (qsizetype i = 0; i < lesson.words.size(); ++i)
            text += QStringList{lesson.edition, lesson.grade, lesson.semester, lesson.name,
                                QString::number(i + 1), lesson.words[i]}
                        .join(u'|') +
                    QStringLiteral("\r\n");
    return text.toUtf8();
}

QString write_lesson_file(const QString &path, const std::vector<Lesson> &lessons)
{
    // The folder is made first; if that fails, the open below fails and its error is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = lesson_file_text(lessons);
    // A short write or a failed commit returns the error; without a commit QSaveFile discards its
    // temporary file, so the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("无法写入“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

}  // namespace hemo
