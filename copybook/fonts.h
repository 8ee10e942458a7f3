#pragma once
// Font names the pages and windows ask for that fontconfig does not know by themselves.

namespace hemo {

// Makes "楷体" and "KaiTi" resolve to an installed regular-script (Kai) font, standard GB forms
// first, and "Arial" to its metric twin. Call before the first window or page uses a font; safe
// to call again and from any thread.
void register_font_substitutions();

// The windows' own text: Chinese characters missing from the desktop's interface font come from
// a Chinese sans-serif face (Noto CJK, Source Han, WenQuanYi) rather than whatever fontconfig
// picks first, which on many systems is a thin regular-script face. Call after the application
// object exists.
void use_chinese_interface_fallbacks();

}  // namespace hemo
