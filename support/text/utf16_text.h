#pragma once
// GBK text to UTF-16LE byte buffers, the form wide-character interfaces take.

#include <QByteArray>

#include <string_view>

namespace hemo {

inline constexpr int code_page_gbk = 936;
inline constexpr int code_page_utf8 = 65001;

// The text up to its first zero byte as UTF-16LE, followed by a 2-byte zero terminator unless
// `strip_terminator` is set. An empty text gives an empty buffer.
QByteArray text_to_utf16(std::string_view text, bool strip_terminator);

// The whole text, read in the code page (936 GBK or 65001 UTF-8; 0, the system code page, is
// GBK), as UTF-16LE followed by a 2-byte zero terminator. An empty text gives an empty buffer;
// a code page not listed gives the terminator alone.
QByteArray to_utf16(std::string_view text, int code_page = code_page_gbk);

}  // namespace hemo
