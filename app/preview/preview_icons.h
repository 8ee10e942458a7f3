#pragma once
// The captions, pictures and tips of the print preview's toolbar buttons, the pictures compiled
// into the program.

#include <QIcon>
#include <QString>

namespace hemo {

// By button index: 0 print page 1, 1 print page 2, 2 print both, 3 export PDF, 4 zoom out,
// 5 zoom in, 6 close, 7 fit to window, 8 save as, 9 previous sheet, 10 next sheet. The toolbar
// shows them in preview_button_order, so that 关闭 stays last.
inline constexpr int preview_button_count = 11;
inline constexpr int preview_fit_button = 7;
inline constexpr int preview_save_as_button = 8;
inline constexpr int preview_previous_sheet_button = 9;
inline constexpr int preview_next_sheet_button = 10;
inline constexpr int preview_button_order[preview_button_count] = {0, 1, 2, 3, 8, 4, 5, 7, 9, 10, 6};

QString preview_button_caption(int index);
QIcon preview_button_icon(int index);
// What the button does, with its keyboard shortcut when it has one.
QString preview_button_tip(int index);

}  // namespace hemo
