/*
 * Turns a byte text into UTF-16LE buffers. decode picks the converter by code page, and
 * little_endian_with_terminator writes each unit low byte first and appends two zero bytes.
 * text_to_utf16 always reads GBK and may chop the terminator off again.
 */
#include "support/text/utf16_text.h"

#include "support/text/codec.h"

#include <QString>

namespace hemo {
namespace {

constexpr int code_page_system = 0;

QByteArray little_endian_with_terminator(std::u16string_view units)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(units.size()) * 2 + 2);
    for (const char16_t unit : units) {
        // Low byte first: the unit 0x4E2D is written as the bytes 2D 4E.
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

std::u16string decode(std::string_view text, int code_page)
{
    if (code_page == code_page_gbk || code_page == code_page_system)
        return codec::gbk_to_utf16(text);
    if (code_page == code_page_utf8)
        return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String();
    return {};
}

}  // namespace

QByteArray text_to_utf16(std::string_view text, bool strip_terminator)
{
    if (text.empty())
        return {};
    // When there is no zero byte, find returns npos and substr keeps the whole text.
    QByteArray bytes = little_endian_with_terminator(codec::gbk_to_utf16(text.substr(0, text.find('\0'))));
    if (strip_terminator)
        bytes.chop(2);
    return bytes;
}

QByteArray to_utf16(std::string_view text, int code_page)
{
    if (text.empty())
        return {};
    return little_endian_with_terminator(decode(text, code_page));
}

}  // namespace hemo
