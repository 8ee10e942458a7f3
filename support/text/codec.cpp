/*
 * Converts text between GBK, UTF-8 and UTF-16, and from any charset iconv knows into GBK. GBK in
 * both directions goes through GbkTables, built once on first use by passing every double-byte
 * pair through iconv; after that, decode_gbk and append_gbk only index arrays. UTF-8 is read by
 * read_utf8, which turns away overlong forms, surrogates and values above U+10FFFF, and is written
 * by put_utf8. Conversions do not fail: what cannot be represented becomes "?" on the GBK side and
 * U+FFFD on the UTF side. Only charset_to_gbk reports failure, and only for a charset iconv cannot
 * open.
 */
#include "support/text/codec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace hemo::codec {
namespace {

constexpr unsigned char lead_first = 0x81, lead_last = 0xFE;
constexpr unsigned char trail_first = 0x40, trail_last = 0xFE;
// Trail bytes run from 0x40 to 0xFE, so each lead byte owns 191 slots, and the table has 126 × 191
// entries.
constexpr int trail_span = trail_last - trail_first + 1;
// A slot holding 0 counts as unmapped; both decode_gbk and the reverse table rely on this.
constexpr char16_t no_char = 0;

// GBK double-byte table in both directions, filled once from iconv. Lookups are then plain
// array reads: fast, and safe from any thread without an iconv handle per call.
struct GbkTables {
    std::vector<char16_t> to_unicode;  // [(lead - 0x81) * trail_span + trail - 0x40]
    std::vector<uint16_t> from_unicode;  // BMP code point -> GBK pair (lead << 8 | trail), 0 none
    GbkTables() : to_unicode((lead_last - lead_first + 1) * trail_span, no_char), from_unicode(0x10000, 0)
    {
        iconv_t cd = iconv_open("UTF-16LE", "GBK");
        // If iconv cannot open GBK, the tables stay all zero: every double-byte pair then decodes
        // to "?", and every non-ASCII code point encodes to "?".
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (int lead = lead_first; lead <= lead_last; ++lead) {
            for (int trail = trail_first; trail <= trail_last; ++trail) {
                // Trail 0x7F is never asked for and stays unmapped.
                if (trail == 0x7F)
                    continue;
                char in[2] = {char(lead), char(trail)};
                char out[4] = {};
                char *in_ptr = in, *out_ptr = out;
                size_t in_left = 2, out_left = 4;
                // The conversion state is reset before each pair so that a pair that failed cannot
                // affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Only a pair that yields exactly one UTF-16 unit (2 of the 4 output bytes used)
                // is recorded. A failed pair, or one that would need a surrogate pair, stays
                // unmapped.
                if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == size_t(-1) || out_left != 2)
                    continue;
                // UTF-16LE puts the low byte first.
                const char16_t unit = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
                to_unicode[(lead - lead_first) * trail_span + trail - trail_first] = unit;
                // When several pairs decode to the same unit, the first one met (lowest lead, then
                // lowest trail) is the one used for encoding, which keeps encoding deterministic.
                if (from_unicode[unit] == 0)
                    from_unicode[unit] = uint16_t(lead << 8 | trail);
            }
        }
        iconv_close(cd);
    }
};

const GbkTables &tables()
{
    // Function-local static: built on the first call only, and the language guarantees it is
    // initialised once even when first calls overlap.
    static const GbkTables instance;
    return instance;
}

// Calls `sink` with each UTF-16 unit of the GBK text.
template <typename Sink>
void decode_gbk(std::string_view gbk, Sink sink)
{
    const auto &table = tables().to_unicode;
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto byte = uint8_t(gbk[i]);
        if (byte < 0x80) {
            sink(char16_t(byte));
            continue;
        }
        // A byte of 0x80 or more and the byte after it are one character, even when the pair
        // has no mapping: it becomes one "?" and never leaks its second byte as ASCII.
        if (i + 1 < gbk.size()) {
            const auto trail = uint8_t(gbk[++i]);
            // Both bytes are used up even outside the mapped range, so "\x80A" decodes to "?"
            // rather than "?A".
            const bool mapped_range = byte >= lead_first && byte <= lead_last && trail >= trail_first &&
                                      trail <= trail_last;
            const char16_t unit =
                mapped_range ? table[(byte - lead_first) * trail_span + trail - trail_first] : no_char;
            sink(unit != no_char ? unit : u'?');
            continue;
        }
        // A high byte that is the last byte of the text has no partner and gives "?".
        sink(u'?');
    }
}

void append_gbk(std::string &out, char32_t code_point)
{
    if (code_point < 0x80) {
        out.push_back(char(code_point));
        return;
    }
    // Code points above U+FFFF have no entry and become "?", as do BMP code points whose entry is
    // 0.
    const uint16_t pair = code_point < 0x10000 ? tables().from_unicode[code_point] : 0;
    if (pair == 0) {
        out.push_back('?');
        return;
    }
    out.push_back(char(pair >> 8));
    out.push_back(char(pair & 0xFF));
}

void put_utf8(std::string &out, char32_t cp)
{
    // For example, U+4E2D is written as the three bytes E4 B8 AD.
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Reads one UTF-8 sequence at `i`; returns its length, or 0 when it is malformed.
size_t read_utf8(std::string_view s, size_t i, char32_t &cp)
{
    // The caller keeps i below s.size(). Byte patterns that cannot start a sequence (continuation
    // bytes, F8 and above) return 0.
    const auto b0 = uint8_t(s[i]);
    size_t length;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    // `min` turns away overlong forms: C0 80 builds 0, which is below 0x80, so it returns 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk)
{
    std::string out;
    // Each double-byte GBK character becomes three UTF-8 bytes, hence the estimate of 1.5 times
    // the input.
    out.reserve(gbk.size() * 3 / 2);
    decode_gbk(gbk, [&](char16_t unit) { put_utf8(out, unit); });
    return out;
}

std::u16string gbk_to_utf16(std::string_view gbk)
{
    std::u16string out;
    out.reserve(gbk.size());
    decode_gbk(gbk, [&](char16_t unit) { out.push_back(unit); });
    return out;
}

QString gbk_to_qstring(std::string_view gbk)
{
    const std::u16string utf16 = gbk_to_utf16(gbk);
    return QString::fromUtf16(utf16.data(), qsizetype(utf16.size()));
}

std::string utf8_to_gbk(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const size_t length = read_utf8(utf8, i, cp);
        if (length == 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        append_gbk(out, cp);
        i += length;
    }
    return out;
}

std::string utf16_to_gbk(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A proper surrogate pair becomes one "?", and both units are used up.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            out.push_back('?');  // outside the BMP: never in GBK
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out.push_back('?');
        } else {
            append_gbk(out, unit);
        }
    }
    return out;
}

std::string qstring_to_gbk(const QString &text)
{
    // A QString's size counts UTF-16 units, which matches the view's length.
    return utf16_to_gbk(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

bool is_valid_utf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t length = read_utf8(bytes, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool charset_to_gbk(std::string_view bytes, std::string_view charset, std::string &gbk)
{
    gbk.clear();
    const std::string name(charset);
    // The input is converted to UTF-8 first, and utf8_to_gbk then maps it into GBK, so characters
    // missing from GBK become "?" at that step.
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // The unique_ptr's deleter closes the handle on every return path.
    std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);

    std::string utf8;
    std::array<char, 16384> buffer;
    char *in = const_cast<char *>(bytes.data());
    size_t in_left = bytes.size();
    while (in_left > 0) {
        char *out = buffer.data();
        size_t out_left = buffer.size();
        // iconv moves `in` and `out` forward as it works. Whatever it wrote before stopping is
        // kept by the append on the next line, even when it reports an error.
        const size_t result = iconv(cd, &in, &in_left, &out, &out_left);
        utf8.append(buffer.data(), buffer.size() - out_left);
        // Success empties the input and ends the loop. E2BIG only means the buffer is full, so the
        // loop goes round again with the buffer emptied.
        if (result != size_t(-1) || errno == E2BIG)
            continue;
        // An invalid or cut-off sequence: mark it and go on after its first byte.
        utf8.push_back('?');
        ++in;
        --in_left;
        // The shift state is reset after the skipped byte so that conversion starts clean on the
        // next byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Empty input still counts as success and gives an empty `gbk`.
    gbk = utf8_to_gbk(utf8);
    return true;
}

char32_t next_utf8_code_point(std::string_view utf8, size_t &i)
{
    char32_t cp = 0;
    const size_t length = read_utf8(utf8, i, cp);
    // A malformed byte still moves `i` forward by one, so loops built on this always progress.
    i += length > 0 ? length : 1;
    return length > 0 ? cp : U'\uFFFD';
}

void append_utf8(std::string &out, char32_t code_point)
{
    put_utf8(out, code_point);
}

std::u16string utf8_to_utf16(std::string_view utf8)
{
    std::u16string utf16;
    utf16.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = next_utf8_code_point(utf8, i);
        if (cp < 0x10000) {
            utf16 += char16_t(cp);
        } else {
            // For example, U+1F600 gives 0xF600 after subtracting 0x10000, which splits into D83D
            // and DE00.
            utf16 += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            utf16 += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return utf16;
}

std::string utf16_to_utf8(std::u16string_view utf16)
{
    std::string utf8;
    utf8.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        // Only a high surrogate followed by a low one is joined; any other surrogate becomes
        // U+FFFD before put_utf8 sees it.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        put_utf8(utf8, cp);
    }
    return utf8;
}

}  // namespace hemo::codec
