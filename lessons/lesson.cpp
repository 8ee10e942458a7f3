/*
 * Keeps lesson names and words fit for the "|"-separated rows of the word-list format, and turns
 * grade numbers and semester spellings into the forms the shipped list uses. without_unsafe drops
 * unwanted characters one by one, and the cleaners trim only after that, so a space left beside a
 * removed character is trimmed as well.
 */
#include "lessons/lesson.h"

namespace hemo {
namespace {

// Counted in QChar units, as QString::size and truncate count them.
constexpr qsizetype longest_name = 40;

bool is_unsafe_in_name(QChar c)
{
    // Other_Control covers tab, CR, LF and the other control characters; the Unicode line and
    // paragraph separators are listed apart because their categories are not Other_Control.
    return c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u'|' ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString without_unsafe(const QString &text)
{
    QString kept;
    for (QChar c : text)
        if (!is_unsafe_in_name(c))
            kept += c;
    return kept;
}

}  // namespace

QString Lesson::key() const
{
    return QStringList{edition, grade, semester, name}.join(u'/');
}

QString grade_text(int grade)
{
    // Indexed by grade - 1 after the range check: grade 4 takes "四" and gives "四年级".
    static const QStringView numbers = u"一二三四五六";
    if (grade < 1 || grade > 6)
        return {};
    return numbers.mid(grade - 1, 1).toString() + QStringLiteral("年级");
}

std::optional<QString> semester_text(const QString &semester)
{
    const QString s = semester.trimmed();
    if (s == QStringLiteral("上") || s == QStringLiteral("上册"))
        return QStringLiteral("上册");
    if (s == QStringLiteral("下") || s == QStringLiteral("下册"))
        return QStringLiteral("下册");
    return std::nullopt;
}

CleanedName clean_lesson_name(const QString &name)
{
    QString cleaned = without_unsafe(name).trimmed();
    // Compared with the trimmed input, so spaces around the name alone count as no change and give
    // no message.
    const bool changed_characters = cleaned != name.trimmed();
    if (cleaned.size() > longest_name)
        cleaned.truncate(longest_name);
    if (cleaned.isEmpty())
        return {{}, QStringLiteral("课名不能为空。")};
    // When characters were removed, that message is given even if the name was also cut.
    if (changed_characters)
        return {cleaned, QStringLiteral("课名中的“/”“\\”“|”、换行和控制字符不能用，已去掉：%1").arg(cleaned)};
    if (cleaned.size() < name.trimmed().size())
        return {cleaned, QStringLiteral("课名太长，只取前 %1 个字：%2").arg(longest_name).arg(cleaned)};
    return {cleaned, {}};
}

QStringList clean_lesson_words(const QStringList &words)
{
    QStringList kept;
    for (const QString &word : words) {
        // Words are cleaned like names but not cut to a length.
        const QString cleaned = without_unsafe(word).trimmed();
        if (!cleaned.isEmpty())
            kept << cleaned;
    }
    return kept;
}

}  // namespace hemo
