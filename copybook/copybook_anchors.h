#pragma once
// Where the words of the copybook page stand: for each of the 20 rows the top-left point of its
// first character and of its pinyin line, exactly as measured on the page background.

#include <QPoint>

#include <array>

namespace hemo {

inline constexpr int copybook_rows = 20;

// Rows 1 to 10 run down the left half, rows 11 to 20 down the right half; index 0 is row 1.
const std::array<QPoint, copybook_rows> &character_anchors();
const std::array<QPoint, copybook_rows> &pinyin_anchors();

}  // namespace hemo
