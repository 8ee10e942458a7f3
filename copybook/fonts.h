#pragma once
// Font names the pages and windows ask for that fontconfig does not know by themselves.

#include <QString>

namespace hemo {

// Every letter of pinyin: a-z and the toned and dotted vowels. A face for pinyin must have each
// as a glyph of its own, or ǚ is pieced together from marks that fall onto the band's lines.
inline constexpr char16_t pinyin_letters[] = u"abcdefghijklmnopqrstuvwxyz"
                                             u"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüê";

// The face of the Latin text on the pages (pinyin lines, the meaning page): Arial's design and
// metrics with every pinyin letter. Arimo (fonts-croscore) first: Liberation Sans has the
// letters only from version 2 on, and version 1 may be installed under the same name.
// "Arial" when neither is installed. Needs the application object; callable from any thread.
QString pinyin_font_family();

// Makes "楷体" and "KaiTi" resolve to an installed regular-script (Kai) font, standard GB forms
// first, and "Arial" to its metric twins with every pinyin letter. Call before the first window or page uses a font; safe
// to call again and from any thread.
void register_font_substitutions();

// The windows' own text: Chinese characters missing from the desktop's interface font come from
// a Chinese sans-serif face (Noto CJK, Source Han, WenQuanYi) rather than whatever fontconfig
// picks first, which on many systems is a thin regular-script face. Call after the application
// object exists.
void use_chinese_interface_fallbacks();

}  // namespace hemo
