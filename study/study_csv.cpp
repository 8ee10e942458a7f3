#include "study/study_csv.h"

#include "study/record_word.h"
#include "support/text/codec.h"
#include "wordlist/word_text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Reads one record of RFC 4180 CSV from `text` at `at`, moving `at` past its line end. A quoted
// cell may hold commas, doubled quotes and line breaks; blanks around a cell are dropped, as a
// person typing the file puts them. `lines` counts the line breaks passed.
QStringList next_record(QStringView text, qsizetype &at, qsizetype &lines)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool was_quoted = false;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (quoted) {
            if (c == QLatin1Char('"') && at + 1 < text.size() && text[at + 1] == QLatin1Char('"'))
                field += text[++at];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else {
                lines += c == QLatin1Char('\n') ? 1 : 0;
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !was_quoted) {
            quoted = was_quoted = true;
            field.clear();
        } else if (c == QLatin1Char(',')) {
            fields << (was_quoted ? field : field.trimmed());
            field.clear();
            was_quoted = false;
        } else if (c == QLatin1Char('\n')) {
            ++at;
            ++lines;
            break;
        } else if (!(was_quoted && c.isSpace())) {
            field += c;
        }
    }
    if (field.endsWith(QLatin1Char('\r')) && !was_quoted)
        field.chop(1);
    fields << (was_quoted ? field : field.trimmed());
    return fields;
}

bool is_blank(const QStringList &fields)
{
    return fields.size() == 1 && fields[0].isEmpty();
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
    result.word = fields[0].trimmed();
    if (const QString problem = record_word_problem(result.word); !problem.isEmpty()) {
        why = problem;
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

// The text of a CSV file: UTF-8 or GBK, decided as a words file's encoding is.
std::optional<QString> csv_text(const QByteArray &bytes, QString &why)
{
    const WordTextReading reading = read_word_text(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!reading.fault.isEmpty()) {
        why = reading.fault;
        return std::nullopt;
    }
    if (!reading.utf8)
        return codec::gbk_to_qstring(reading.gbk);
    // Straight from the bytes: the GBK form would lose characters GBK cannot hold.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(byte_order_mark))
        text.remove(0, 1);
    return text;
}

// A cell as RFC 4180 writes it, made safe for spreadsheet programs first.
QString csv_cell(QString cell)
{
    if (starts_like_formula(cell) || cell.startsWith(QLatin1Char('\t')) || cell.startsWith(QLatin1Char('\r')))
        cell.prepend(QLatin1Char('\''));
    const bool needs_quotes = cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                              cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) ||
                              cell != cell.trimmed();
    if (!needs_quotes)
        return cell;
    return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString too_large_message(const QString &path)
{
    return QStringLiteral("结果文件超过 %1 MB，不读：%2")
        .arg(study_csv_byte_limit / (1024 * 1024))
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace

ParsedStudyCsv parse_study_csv(const QByteArray &bytes, const QDateTime &now)
{
    QString why;
    const std::optional<QString> text = csv_text(bytes, why);
    if (!text)
        return {{}, QStringLiteral("文件不是文本：%1").arg(why)};
    ParsedStudyCsv parsed;
    qsizetype columns = 0;
    qsizetype at = 0;
    qsizetype lines = 0;
    // Record by record through the text: no copy of the whole file as a list of lines.
    while (at < text->size()) {
        const QString number = QStringLiteral("第%1行：").arg(lines + 1);
        const QStringList fields = next_record(*text, at, lines);
        if (is_blank(fields))
            continue;
        if (columns == 0) {
            if (!known_header(fields))
                return {{}, number + QStringLiteral("第一行应为 word,result,date")};
            columns = fields.size();
            continue;
        }
        std::optional<StudyResult> result = result_from(fields, columns, now, why);
        if (!result)
            return {{}, number + why};
        parsed.results.push_back(std::move(*result));
    }
    if (columns == 0)
        return {{}, QStringLiteral("文件是空的：第一行应为 word,result,date")};
    return parsed;
}

ParsedStudyCsv read_study_csv_file(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return {{}, QStringLiteral("结果文件不存在：%1").arg(shown)};
    // Asked before opening: opening a FIFO already waits for a writer, and a device such as
    // /dev/zero never ends.
    if (!info.isFile())
        return {{}, QStringLiteral("不是普通文件，不读：%1").arg(shown)};
    if (info.size() > study_csv_byte_limit)
        return {{}, too_large_message(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法读取结果文件 %1（%2）").arg(shown, file.errorString())};
    const QByteArray bytes = file.read(study_csv_byte_limit + 1);  // it may have grown since
    if (bytes.size() > study_csv_byte_limit)
        return {{}, too_large_message(path)};
    ParsedStudyCsv parsed = parse_study_csv(bytes, now);
    if (!parsed.error.isEmpty())
        parsed.error = QStringLiteral("%1：%2").arg(shown, parsed.error);
    return parsed;
}

QByteArray study_csv(const std::vector<StudyResult> &results)
{
    // CR LF line ends: what spreadsheet programs write themselves.
    QString text = byte_order_mark + QStringLiteral("word,result,date,how\r\n");
    for (const StudyResult &result : results)
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(csv_cell(result.word), result.right ? QStringLiteral("right") : QStringLiteral("wrong"),
                         study_time_text(result.at), study_how_name(result.how));
    return text.toUtf8();
}

}  // namespace hemo
