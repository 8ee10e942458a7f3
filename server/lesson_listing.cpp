#include "server/lesson_listing.h"

#include "support/text/codec.h"
#include "wordlist/word_list_file.h"

#include <QDir>

namespace hemo {
namespace {

QString lesson_title(const WordListFields &fields)
{
    return QStringLiteral("%1 %2%3 %4")
        .arg(codec::gbk_to_qstring(fields[0]), codec::gbk_to_qstring(fields[1]), codec::gbk_to_qstring(fields[2]),
             codec::gbk_to_qstring(fields[3]));
}

}  // namespace

std::vector<ServerLesson> available_lessons(const QString &data_folder)
{
    const std::string content = read_word_list(QDir(data_folder).filePath(QStringLiteral("字词表.txt")));
    std::vector<ServerLesson> lessons;
    for (std::string_view line : split_word_list_lines(content)) {
        const std::optional<WordListFields> fields = split_word_list_fields(line);
        if (!fields)
            break;
        const QString title = lesson_title(*fields);
        if (lessons.empty() || lessons.back().title != title)
            lessons.push_back({title, {}});
        lessons.back().words << codec::gbk_to_qstring((*fields)[5]);
    }
    return lessons;
}

}  // namespace hemo
