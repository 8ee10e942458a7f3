#pragma once
// hemo-sheets --check-writing FILE.json: a character drawn stroke by stroke, checked as the
// window's 练习 checks it. How tests (and we) try the stroke matcher without a hand.

#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"

#include <QByteArray>
#include <QPolygonF>
#include <QTextStream>

#include <optional>
#include <vector>

namespace hemo {

struct WritingDrawing {
    QString character;
    std::vector<QPolygonF> strokes; // in the stroke data's box, y up
};

struct ParsedWritingDrawing {
    std::optional<WritingDrawing> drawing;
    QString error; // what is wrong with the file, when there is no drawing
};

// {"character": "永", "strokes": [[[x, y], …], …]}: one character, strokes of points of two
// numbers each. Other members are ignored.
ParsedWritingDrawing parse_writing_drawing(const QByteArray &json);

// A line per drawn stroke, "k<TAB>ok|wrong-order:<k>|no-match|backwards", then
// "verdict<TAB>right|wrong|unfinished<TAB>counts". Exit: 0 checked, 1 no stroke data for the
// character (or the file cannot be read), 2 the file is not such a drawing.
int check_writing(const SheetsOptions &options, QTextStream &out, QTextStream &errors);

} // namespace hemo
