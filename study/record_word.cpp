#include "study/record_word.h"

namespace hemo {

QString record_word_problem(const QString &word)
{
    if (word.trimmed().isEmpty())
        return QStringLiteral("字词是空的");
    if (word.size() > record_word_max_length)
        return QStringLiteral("字词太长（最多%1个字）").arg(record_word_max_length);
    // A spreadsheet takes a cell beginning with one of these as a formula.
    static const QString formula_starts = QStringLiteral("=+-@");
    if (formula_starts.contains(word.front()))
        return QStringLiteral("字词不能以 = + - @ 开头");
    for (const QChar c : word) {
        if (c == u'\t')
            return QStringLiteral("字词里不能有制表符");
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("字词里不能有换行");
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("字词里不能有控制字符");
    }
    return {};
}

}  // namespace hemo
