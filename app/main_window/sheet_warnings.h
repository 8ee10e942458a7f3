#pragma once
// What the main window tells the user about a sheet's words before the preview opens, beyond
// the characters that cannot be printed at all.

#include "copybook/sheet_kind.h"

#include <QString>

#include <string>
#include <vector>

namespace hemo {

// The characters to list before a sheet of `kind` is made from `words` (GBK): on a 笔顺 sheet
// those the stroke data lacks (they show without their strokes); on the other kinds none.
std::vector<QString> characters_to_list(SheetKind kind, const std::vector<std::string> &words);

} // namespace hemo
