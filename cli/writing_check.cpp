/*
 * Checks a drawing against the shipped stroke data. The drawing is a JSON object with a
 * "character" string and "strokes", an array of strokes, each an array of [x, y] number pairs. The
 * parsed strokes are fed in order to a WritingPractice built from the character's strokes and
 * options.leniency. One numbered line per stroke is printed, then a verdict line. The exit code is
 * 0 when done, 1 for an unreadable file or missing stroke data, and 2 for a drawing that is too
 * large or malformed.
 */
#include "cli/writing_check.h"

#include "strokes/writing_practice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hemo {
namespace {

// A drawing of one character is a few hundred kilobytes at most, however fine the pen.
constexpr qint64 largest_file = 64 * 1024 * 1024;
// The exit code for a drawing that is too large or malformed, kept apart from sheets_failed.
constexpr int bad_drawing = 2;

// Any point that is not an array of exactly two numbers rejects the whole stroke; an empty array
// gives an empty stroke.
std::optional<QPolygonF> stroke_of(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QPolygonF stroke;
    for (const QJsonValue &point : value.toArray()) {
        const QJsonArray xy = point.toArray();
        if (!point.isArray() || xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble())
            return std::nullopt;
        stroke << QPointF(xy[0].toDouble(), xy[1].toDouble());
    }
    return stroke;
}

QString verdict_line(const WritingPractice &practice)
{
    const WritingTally tally = practice.tally();
    // unfinished takes precedence over right or wrong.
    const QString verdict = !practice.finished() ? QStringLiteral("unfinished")
                            : practice.right()   ? QStringLiteral("right")
                                                 : QStringLiteral("wrong");
    return QStringLiteral("verdict\t%1\tdone=%2/%3 first-time=%4 helped=%5 wrong-order=%6\n")
        .arg(verdict)
        .arg(tally.done)
        .arg(tally.strokes)
        .arg(tally.first_time)
        .arg(tally.helped)
        .arg(tally.wrong_order);
}

QString step_word(const StrokeMatch &match)
{
    switch (match.verdict) {
    case StrokeVerdict::ok:
        return QStringLiteral("ok");
    case StrokeVerdict::wrong_order:
        // expected is zero-based and printed one-based, so expected 2 prints "wrong-order:3".
        return QStringLiteral("wrong-order:%1").arg(match.expected + 1);
    case StrokeVerdict::backwards:
        return QStringLiteral("backwards");
    case StrokeVerdict::no_match:
        break;
    }
    return QStringLiteral("no-match");
}

} // namespace

ParsedWritingDrawing parse_writing_drawing(const QByteArray &json)
{
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse_error);
    if (parse_error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("not JSON: %1 at byte %2").arg(parse_error.errorString()).arg(parse_error.offset)};
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("the drawing is not a JSON object")};
    const QJsonObject object = document.object();
    const QString character = object.value(QStringLiteral("character")).toString();
    // toUcs4 counts code points, so a character written as a surrogate pair counts as one, while
    // an empty string or two characters is refused.
    if (character.toUcs4().size() != 1)
        return {std::nullopt, QStringLiteral("\"character\" must be one character")};
    if (!object.value(QStringLiteral("strokes")).isArray())
        return {std::nullopt, QStringLiteral("\"strokes\" must be an array of strokes")};
    WritingDrawing drawing{character, {}};
    const QJsonArray strokes = object.value(QStringLiteral("strokes")).toArray();
    // The first bad stroke ends the parse, and its error numbers strokes from 1.
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        std::optional<QPolygonF> stroke = stroke_of(strokes[i]);
        if (!stroke)
            return {std::nullopt, QStringLiteral("stroke %1 must be an array of [x, y] points").arg(i + 1)};
        drawing.strokes.push_back(std::move(*stroke));
    }
    return {std::move(drawing), {}};
}

int check_writing(const SheetsOptions &options, QTextStream &out, QTextStream &errors)
{
    QFile file(options.check_writing);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("cannot read %1: %2\n").arg(options.check_writing, file.errorString());
        return sheets_failed;
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > largest_file) {
        errors << QStringLiteral("%1 is too large for a drawing of one character\n").arg(options.check_writing);
        return bad_drawing;
    }
    const ParsedWritingDrawing parsed = parse_writing_drawing(file.readAll());
    if (!parsed.drawing) {
        errors << options.check_writing << QStringLiteral(": ") << parsed.error << u'\n';
        return bad_drawing;
    }
    const StrokeTable *table = shipped_stroke_table();
    const std::optional<CharacterStrokes> strokes =
        table ? table->strokes(parsed.drawing->character.toUcs4().first()) : std::nullopt;
    // Stroke data with no strokes is treated the same as no data at all.
    if (!strokes || strokes->count() == 0) {
        errors << QStringLiteral("无笔顺数据：%1\n").arg(parsed.drawing->character);
        return sheets_failed;
    }
    WritingPractice practice(*strokes, options.leniency);
    int number = 0;
    for (const QPolygonF &stroke : parsed.drawing->strokes)
        out << ++number << u'\t' << step_word(practice.add(stroke).match) << u'\n';
    out << verdict_line(practice);
    out.flush();
    return sheets_done;
}

} // namespace hemo
