#pragma once
// The captions and pictures of the print preview's seven toolbar buttons, the pictures compiled
// into the program.

#include <QIcon>
#include <QString>

namespace hemo {

// In toolbar order: 0 print page 1, 1 print page 2, 2 print both, 3 export PDF, 4 zoom out,
// 5 zoom in, 6 close.
inline constexpr int preview_button_count = 7;

QString preview_button_caption(int index);
QIcon preview_button_icon(int index);

}  // namespace hemo
