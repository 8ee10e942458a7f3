#include "wordlist/word_text_encoding.h"

#include "support/text/codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace hemo {
namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr size_t nowhere = std::string_view::npos;

// Pinyin letters as GBK holds them (its pinyin row), the only letters below U+2000 a word list
// written in UTF-8 is expected to hold.
bool is_pinyin_letter(char32_t c)
{
    constexpr std::u32string_view letters = U"āáǎàēéěèêīíǐìōóǒòūúǔùüǖǘǚǜḿńňǹɑɡ";
    return letters.find(c) != std::u32string_view::npos;
}

// Whether every non-ASCII character is Chinese-range text (U+2000 and above) or a pinyin
// letter, with at least one of the former: the UTF-8 form of a pinyin letter is itself a GBK
// character (猫 is C3 A8, which UTF-8 reads as è), so pinyin alone proves nothing.
bool holds_only_word_list_characters(std::string_view utf8)
{
    bool any_chinese = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = codec::next_utf8_code_point(utf8, i);
        if (c >= 0x2000)
            any_chinese = true;
        else if (c >= 0x80 && !is_pinyin_letter(c))
            return false;
    }
    return any_chinese;
}

// The offset of the first byte that does not start a well-formed UTF-8 sequence.
size_t first_bad_utf8_byte(std::string_view bytes)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";  // a real U+FFFD in the text
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (codec::next_utf8_code_point(bytes, i) == 0xFFFD && bytes.substr(start, 3) != replacement)
            return start;
    }
    return nowhere;
}

// The offset of the first byte that does not start a GBK character: ASCII, or a lead byte
// 81-FE followed by a trail byte 40-7E or 80-FE.
size_t first_bad_gbk_byte(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0x80 || lead == 0xFF || i + 1 >= bytes.size())
            return i;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return i;
        i += 2;
    }
    return nowhere;
}

// The first NUL or control character other than tab, CR and LF. Their bytes never occur
// inside a multi-byte character of either encoding.
size_t first_control_byte(std::string_view bytes)
{
    const auto found = std::find_if(bytes.begin(), bytes.end(), [](char byte) {
        const auto c = static_cast<unsigned char>(byte);
        return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    });
    return found == bytes.end() ? nowhere : size_t(found - bytes.begin());
}

size_t line_number(std::string_view bytes, size_t offset)
{
    return size_t(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(offset), '\n')) + 1;
}

// "第 2 行第 7 字节", the place of the byte at `offset`.
QString place_of(std::string_view bytes, size_t offset)
{
    const size_t line_start = offset == 0 ? 0 : bytes.rfind('\n', offset - 1) + 1;  // npos + 1 is 0
    return QStringLiteral("第 %1 行第 %2 字节").arg(line_number(bytes, offset)).arg(offset - line_start + 1);
}

QString neither_encoding(std::string_view bytes, size_t offset)
{
    return place_of(bytes, offset) + QStringLiteral("：既不是 UTF-8 也不是 GBK 文本");
}

QString control_character(std::string_view bytes, size_t offset)
{
    const auto byte = static_cast<unsigned char>(bytes[offset]);
    return place_of(bytes, offset) +
           QStringLiteral("：含有控制字符（%1），不是文本文件")
               .arg(byte == 0 ? QStringLiteral("NUL") : QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0')));
}

// What Windows Notepad saves as "Unicode": UTF-16 with a byte-order mark, as UTF-8 with one.
std::optional<std::string> utf16_as_utf8(std::string_view bytes, QString &fault)
{
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    QStringDecoder decode(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decode(QByteArrayView(bytes.data() + 2, qsizetype(bytes.size() - 2)));
    if (decode.hasError() || !text.isValidUtf16() || bytes.size() % 2 != 0) {
        fault = QStringLiteral("文件以 UTF-16 的字节顺序标记开头，但不是完整的 UTF-16 文本");
        return std::string();
    }
    return std::string(utf8_bom) + text.toStdString();
}

}  // namespace

WordTextReading read_word_text(std::string_view bytes)
{
    QString utf16_fault;
    if (const std::optional<std::string> utf8 = utf16_as_utf8(bytes, utf16_fault))
        return utf16_fault.isEmpty() ? read_word_text(*utf8) : WordTextReading{{}, false, utf16_fault};
    if (const size_t control = first_control_byte(bytes); control != nowhere)
        return {{}, false, control_character(bytes, control)};
    if (bytes.starts_with(utf8_bom)) {
        const std::string_view text = bytes.substr(utf8_bom.size());
        if (const size_t bad = first_bad_utf8_byte(text); bad != nowhere)
            return {{}, false, neither_encoding(bytes, bad + utf8_bom.size())};
        return {codec::utf8_to_gbk(text), true, {}};
    }
    const size_t bad_utf8 = first_bad_utf8_byte(bytes);
    // Short GBK texts are often well-formed UTF-8 too: "小学" (D0 A1 D1 A7) reads as two
    // Cyrillic letters. A word list holds Chinese text, punctuation and pinyin, never Cyrillic,
    // Greek or Latin-1 letters, so UTF-8 that decodes to anything else is taken as GBK.
    if (bad_utf8 == nowhere && holds_only_word_list_characters(bytes))
        return {codec::utf8_to_gbk(bytes), true, {}};
    const size_t bad_gbk = first_bad_gbk_byte(bytes);
    if (bad_gbk == nowhere)
        return {std::string(bytes), false, {}};
    if (bad_utf8 == nowhere)
        return {codec::utf8_to_gbk(bytes), true, {}};
    return {{}, false, neither_encoding(bytes, std::max(bad_utf8, bad_gbk))};
}

}  // namespace hemo
