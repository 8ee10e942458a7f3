#pragma once
// The program's own pictures (toolbar buttons, window icon), compiled into the program.

#include <QIcon>

namespace hemo {

QIcon print_preview_icon();
QIcon dictation_icon();
QIcon phones_icon();
QIcon program_icon();

}  // namespace hemo
