#pragma once
// Font names the pages and windows ask for that fontconfig does not know by themselves.

#include <QFont>
#include <QString>
#include <QStringList>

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

// The regular-script (Kai) faces, in the order a character is looked for: standard GB forms
// first. AR PL KaitiM GB lacks two characters of the 3,500 common ones (啰, 瞭) and about 190
// of the next 3,000, which AR PL UKai CN has; the package depends on both.
QStringList kai_families();

// Sets `font` to look for each character in kai_families() in turn, so a character the first
// installed face lacks comes from the next Kai face rather than from whatever face fontconfig
// would pick: on every page kind, the preview, the 笔顺 tab and printers alike.
void use_kai_families(QFont &font);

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
