#pragma once
// The 笔顺 sheet: each distinct character of the words gets a row of the copybook grid. Cell 1
// holds the whole character in black; the cells after it build it up stroke by stroke (earlier
// strokes light grey, the new one black, its number in the corner); a character of more than 11
// strokes goes on in the next row. The rest of its last row holds grey tracing copies. The
// pinyin band carries the pinyin, "部首 X · N 画" and each step's stroke name.
//
// One paint path for the raster and the vector page: the strokes go down as filled paths.

#include "copybook/copybook_page.h"

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QPainter;


namespace hemo {

// The distinct characters of the words, in order of first appearance (GBK words in).
std::vector<QString> stroke_sheet_characters(const std::vector<std::string> &words);

// Those of them the stroke data lacks (their rows show the character and "无笔顺数据").
std::vector<QString> characters_without_stroke_data(const std::vector<std::string> &words);

// What both front ends tell the user of those characters before a 笔顺 sheet is made.
QString without_stroke_data_message(const std::vector<QString> &characters);

// How many pages the words' characters fill (20 rows a page), at least one.
int stroke_order_page_count(const CopybookInput &input);

struct CharacterStrokes;
struct StepStrokes;

// One 笔顺 sheet: its characters looked up, and their strokes placed, once for all its pages
// when the first is painted. Its pages may be painted from several threads at once.
class StrokeOrderSheet {
public:
    struct Row;

    explicit StrokeOrderSheet(CopybookInput input);
    ~StrokeOrderSheet();
    StrokeOrderSheet(const StrokeOrderSheet &) = delete;
    StrokeOrderSheet &operator=(const StrokeOrderSheet &) = delete;

    int page_count() const;
    // Page `page` (from 0) onto a painter in the page's 3508 x 2480 coordinates, background
    // included.
    void paint_page(QPainter &painter, int page) const;
    // The same page as a 300-dpi picture.
    QImage picture(int page) const;

private:
    static std::shared_ptr<const StepStrokes> steps_of(const CharacterStrokes &strokes);
    static std::vector<Row> make_rows(const std::vector<std::string> &words);
    const std::vector<Row> &rows() const;
    void paint_rows(QPainter &painter, int page) const;

    CopybookInput input_;
    mutable std::once_flag made_;
    mutable std::vector<Row> rows_;
};

// Page `page` (from 0) of the sheet onto a painter in the page's 3508 x 2480 coordinates,
// background included.
void paint_stroke_order_page(QPainter &painter, const CopybookInput &input, int page);

// The same page as a 300-dpi picture.
QImage compose_stroke_order_picture(const CopybookInput &input, int page);

} // namespace hemo
