#include "study/study_csv.h"

#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace hemo {
namespace {

const QString byte_order_mark = QString(QChar(0xfeff));

std::optional<bool> verdict_from(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QStringLiteral("right") || text == QStringLiteral("对"))
        return true;
    if (lower == QStringLiteral("wrong") || text == QStringLiteral("错"))
        return false;
    return std::nullopt;
}

// A plain date is the start of that day.
QDateTime time_from(const QString &text)
{
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid() ? at.toLocalTime() : at;
}

QString unquoted(QString field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field.trimmed();
}

QStringList fields_of(const QString &line)
{
    QStringList fields = line.split(QLatin1Char(','));
    for (QString &field : fields)
        field = unquoted(field);
    return fields;
}

bool known_header(const QStringList &fields)
{
    QStringList names;
    for (const QString &field : fields)
        names << field.toLower();
    return names == QStringList{QStringLiteral("word"), QStringLiteral("result"), QStringLiteral("date")} ||
           names == QStringList{QStringLiteral("word"), QStringLiteral("result"), QStringLiteral("date"),
                                QStringLiteral("how")};
}

// The answer on one line, or the reason it is not one.
std::optional<StudyResult> result_from(const QStringList &fields, qsizetype columns, const QDateTime &now,
                                       QString &why)
{
    if (fields.size() != columns) {
        why = QStringLiteral("应有%1列，这一行有%2列").arg(columns).arg(fields.size());
        return std::nullopt;
    }
    StudyResult result;
    result.word = fields[0];
    if (result.word.isEmpty()) {
        why = QStringLiteral("没有字词");
        return std::nullopt;
    }
    const std::optional<bool> verdict = verdict_from(fields[1]);
    if (!verdict) {
        why = QStringLiteral("结果“%1”应为 right、wrong、对 或 错").arg(fields[1]);
        return std::nullopt;
    }
    result.right = *verdict;
    result.at = time_from(fields[2]);
    if (!result.at.isValid()) {
        why = QStringLiteral("日期“%1”应为 YYYY-MM-DD 或 ISO 日期时间").arg(fields[2]);
        return std::nullopt;
    }
    if (result.at > now) {
        why = QStringLiteral("日期 %1 在将来").arg(fields[2]);
        return std::nullopt;
    }
    if (columns == 4) {
        const std::optional<StudyHow> how = study_how_from_name(fields[3]);
        if (!how) {
            why = QStringLiteral("方式“%1”应为 dictation、self-check 或 writing").arg(fields[3]);
            return std::nullopt;
        }
        result.how = *how;
    }
    return result;
}

}  // namespace

ParsedStudyCsv parse_study_csv(const QByteArray &bytes, const QDateTime &now)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    if (decode.hasError())
        return {{}, QStringLiteral("文件不是 UTF-8 文本")};
    if (text.startsWith(byte_order_mark))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ParsedStudyCsv parsed;
    qsizetype columns = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = fields_of(line);
        const QString number = QStringLiteral("第%1行：").arg(i + 1);
        if (columns == 0) {
            if (!known_header(fields))
                return {{}, number + QStringLiteral("第一行应为 word,result,date")};
            columns = fields.size();
            continue;
        }
        QString why;
        std::optional<StudyResult> result = result_from(fields, columns, now, why);
        if (!result)
            return {{}, number + why};
        parsed.results.push_back(std::move(*result));
    }
    if (columns == 0)
        return {{}, QStringLiteral("文件是空的：第一行应为 word,result,date")};
    return parsed;
}

QByteArray study_csv(const std::vector<StudyResult> &results)
{
    // CR LF line ends: what spreadsheet programs write themselves.
    QString text = byte_order_mark + QStringLiteral("word,result,date,how\r\n");
    for (const StudyResult &result : results)
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(result.word, result.right ? QStringLiteral("right") : QStringLiteral("wrong"),
                         study_time_text(result.at), study_how_name(result.how));
    return text.toUtf8();
}

}  // namespace hemo
