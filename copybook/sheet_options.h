#pragma once
// How page 1 of every sheet looks: the one set of sheet options that the main window, the
// preview, the composition and hemo-sheets pass along, so a new option is added in one place.

#include "copybook/sheet_kind.h"

namespace hemo {

// Tracing fills the row: as many copies of the word as its 12 cells hold.
inline constexpr int all_tracing_copies = -1;

struct SheetOptions {
    bool tracing = true;                       // grey copies of the characters to trace
    bool show_pinyin = true;                   // pinyin above each row
    SheetKind kind = SheetKind::trace;         // the kind of practice sheet page 1 is
    int tracing_copies = all_tracing_copies;   // copies of each word to trace; the rest free
    bool hollow = false;                       // tracing copies as thin outlines
    bool count_cells = false;                  // dictation paper: frame the cells each word needs
    bool pinyin_per_character = false;         // each syllable over its character's cell

    bool operator==(const SheetOptions &) const = default;
};

}  // namespace hemo
