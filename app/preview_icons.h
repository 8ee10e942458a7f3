#pragma once
// The captions and pictures of the print preview's seven toolbar buttons, the pictures compiled
// into the program.

#include <QIcon>
#include <QString>

namespace hemo {

// By button index: 0 print page 1, 1 print page 2, 2 print both, 3 export PDF, 4 zoom out,
// 5 zoom in, 6 close, 7 fit to window. The toolbar shows 7 before 6, so that 关闭 stays last.
inline constexpr int preview_button_count = 8;
inline constexpr int preview_fit_button = 7;
inline constexpr int preview_button_order[preview_button_count] = {0, 1, 2, 3, 4, 5, 7, 6};

QString preview_button_caption(int index);
QIcon preview_button_icon(int index);

}  // namespace hemo
