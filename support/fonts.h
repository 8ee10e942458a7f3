#pragma once
// Font names the pages and windows ask for that fontconfig does not know by themselves.

namespace hemo {

// Makes "楷体" and "KaiTi" resolve to an installed regular-script (Kai) font, standard GB forms
// first, and "Arial" to its metric twin. Call before the first window or page uses a font; safe
// to call again and from any thread.
void register_font_substitutions();

}  // namespace hemo
