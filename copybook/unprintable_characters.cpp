#include "copybook/unprintable_characters.h"

#include "support/text/codec.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QRawFont>
#include <QSet>

#include <algorithm>

namespace hemo {
namespace {

bool gbk_can_hold(char32_t code_point)
{
    return code_point == U'?' || codec::qstring_to_gbk(QString::fromUcs4(&code_point, 1)) != "?";
}

QString code_of(char32_t code_point)
{
    return QStringLiteral("U+%1").arg(uint(code_point), 4, 16, QLatin1Char('0')).toUpper();
}

// Whether any installed face has a glyph for the character. A message box shows the others as
// empty boxes, which tell one character from another no better than nothing.
bool some_font_shows(char32_t code_point)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;  // no fonts to ask without the application's font database
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [code_point](const QString &family) {
        return QRawFont::fromFont(QFont(family)).supportsCharacter(uint(code_point));
    });
}

// A format character or a lone mark would be invisible or glued to its neighbour in a message;
// a character no font has would be a box: each is named by its code as well.
QString visible_form(char32_t code_point)
{
    switch (QChar::category(code_point)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return code_of(code_point);
    default: {
        const QString character = QString::fromUcs4(&code_point, 1);
        return some_font_shows(code_point) ? character : character + u' ' + code_of(code_point);
    }
    }
}

}  // namespace

QString unprintable_characters(const QString &text)
{
    QList<char32_t> found;
    QSet<char32_t> seen;
    for (const char32_t code_point : text.toUcs4()) {
        if (seen.contains(code_point))
            continue;
        seen.insert(code_point);
        if (!gbk_can_hold(code_point))
            found.append(code_point);
    }
    return QString::fromUcs4(found.constData(), found.size());
}

QString unprintable_message(const QString &characters)
{
    QStringList shown;
    for (const char32_t code_point : characters.toUcs4())
        shown << visible_form(code_point);
    return QStringLiteral("以下字符无法打印：%1（在字帖上印作“?”）").arg(shown.join(QStringLiteral("、")));
}

}  // namespace hemo
