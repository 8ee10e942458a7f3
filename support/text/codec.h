#pragma once
// The one place where texts change encoding. A text inside the program is a GBK byte string;
// UTF-8 and UTF-16 appear only at the boundaries (Qt, the network, files in other encodings).
// Nothing else in the program calls iconv.

#include <QString>

#include <string>
#include <string_view>

namespace hemo::codec {

// GBK -> UTF-8 / UTF-16. A byte sequence that is not valid GBK becomes "?".
std::string gbk_to_utf8(std::string_view gbk);
std::u16string gbk_to_utf16(std::string_view gbk);
QString gbk_to_qstring(std::string_view gbk);

// UTF-8 / UTF-16 -> GBK. A character that GBK cannot hold, and any malformed sequence, becomes "?".
std::string utf8_to_gbk(std::string_view utf8);
std::string utf16_to_gbk(std::u16string_view utf16);
std::string qstring_to_gbk(const QString &text);

// UTF-8 <-> UTF-16 for code that works in script-style UTF-16 units. Malformed UTF-8 and lone
// surrogates become U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// The code point of the UTF-8 sequence at byte `i`, stepping `i` past it; a malformed sequence
// gives U+FFFD and a step of one byte.
char32_t next_utf8_code_point(std::string_view utf8, size_t &i);
void append_utf8(std::string &out, char32_t code_point);

// Whether the bytes are well-formed UTF-8 (every multi-byte sequence complete, no overlongs,
// no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Decodes bytes written in the named charset (any name iconv knows: "utf-8", "big5",
// "iso-8859-1", "gb18030", ...) into GBK. Returns false, leaving `gbk` empty, when the charset
// is unknown. Characters that GBK cannot hold become "?".
bool charset_to_gbk(std::string_view bytes, std::string_view charset, std::string &gbk);

}  // namespace hemo::codec
