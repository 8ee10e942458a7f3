#include "study/record_word.h"

#include <algorithm>

namespace hemo {
namespace {

bool is_control(QChar c)
{
    // Format characters (a zero-width space, a direction mark) are invisible in a word a child
    // writes and would make two equal-looking words different.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

bool starts_like_formula(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("=+-@").contains(text.front());
}

QString record_word_problem(const QString &word)
{
    if (word.trimmed().isEmpty())
        return QStringLiteral("字词是空的");
    // Shown in messages: a control character there would break the message's own line.
    QString shown = word;
    std::replace_if(shown.begin(), shown.end(), is_control, QChar(0xfffd));
    if (std::any_of(word.begin(), word.end(), is_control))
        return QStringLiteral("字词“%1”含有制表符、换行或控制字符，不是字词").arg(shown);
    if (starts_like_formula(word))
        return QStringLiteral("字词“%1”以“%2”开头，不是字词（电子表格会把它当作公式）").arg(shown, QString(word.front()));
    if (word.size() > record_word_max_characters)
        return QStringLiteral("字词“%1”太长：最多%2个字").arg(shown.left(record_word_max_characters) + QStringLiteral("…"))
            .arg(record_word_max_characters);
    return {};
}

}  // namespace hemo
