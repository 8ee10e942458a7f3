#pragma once
// The stroke-order table (data/stroke_order.bin, made by tools/make_stroke_data.py from
// hanzi-writer-data): for each character its strokes in writing order, each as an outline, a
// median (points along the stroke in writing direction) and a name (横, 竖钩 …).
//
// Coordinates are those of the data: a 1024 box whose y points up, the baseline at y = 0 and the
// top at y = 900 (see stroke_drawing.h for placing them in a cell).

#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <QFile>

#include <memory>
#include <optional>
#include <vector>

namespace hemo {

struct CharacterStrokes {
    std::vector<QPainterPath> outlines;
    std::vector<QPolygonF> medians;
    QStringList names; // one a stroke; empty where the data names none
    // The indexes of the strokes that form the radical, in writing order; empty where the data
    // does not say (as for a character that is its own radical, such as 火).
    std::vector<int> radical_strokes;

    int count() const { return int(outlines.size()); }
};

class StrokeTable;

// A table as opened: the table, or why there is none.
struct StrokeTableOpening {
    std::unique_ptr<StrokeTable> table;
    bool missing = false;  // no file at the path (or it cannot be opened)
    QString damage;        // what is wrong with a file that is there: "校验和不符" ...
};

class StrokeTable {
public:
    // The table in `path`, memory-mapped and checked whole (size, version, index bounds and
    // order, the checksum over every byte), so a damaged table is known at once rather than as
    // characters that seem to lack their strokes.
    static StrokeTableOpening open_checked(const QString &path);
    // The same, the table only; nothing when the file is missing or damaged.
    static std::unique_ptr<StrokeTable> open(const QString &path);

    // One character's strokes; nothing when the table lacks it. Safe from any thread.
    std::optional<CharacterStrokes> strokes(char32_t character) const;
    bool contains(char32_t character) const;
    // How many strokes the character has, without decoding them; 0 when the table lacks it.
    int stroke_count(char32_t character) const;
    size_t size() const { return count_; }

private:
    StrokeTable() = default;
    QString check();
    QString check_index(qint64 body_start, qint64 body_end) const;
    const uchar *record(char32_t character) const;

    QFile file_;
    const uchar *bytes_ = nullptr;
    qint64 size_ = 0;
    QStringList names_;
    const uchar *index_ = nullptr;
    size_t count_ = 0;
};

// The shipped table from the program's data folder, opened on first use; null when it is
// missing or damaged. Any thread may ask.
const StrokeTable *shipped_stroke_table();

// "笔顺数据已损坏（校验和不符）" when the shipped table is there but damaged; else empty.
QString shipped_stroke_table_damage();

// Whether anything has opened the shipped table yet (its check reads every byte, so the window
// must show before anyone does).
bool shipped_stroke_table_opened();

} // namespace hemo
