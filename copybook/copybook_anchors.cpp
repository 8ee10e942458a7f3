#include "copybook/copybook_anchors.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace hemo {
namespace {

// The tables are kept as the page layout was measured, one "x,y" line per row. The row spacing
// is not uniform (mostly 238 px, 234 and 236 in places) and must stay as it is, or characters
// leave their cells.
constexpr std::string_view character_anchor_text =
    "75,180\r\n75,418\r\n75,656\r\n75,894\r\n75,1132\r\n75,1370\r\n75,1604\r\n75,1840\r\n75,2078\r\n75,2315\r\n"
    "1792,180\r\n1792,418\r\n1792,656\r\n1792,894\r\n1792,1132\r\n1792,1370\r\n1792,1604\r\n1792,1840\r\n"
    "1792,2078\r\n1792,2315";

constexpr std::string_view pinyin_anchor_text =
    "65,65\r\n65,303\r\n65,541\r\n65,779\r\n65,1016\r\n65,1253\r\n65,1490\r\n65,1727\r\n65,1962\r\n65,2200\r\n"
    "1780,65\r\n1780,303\r\n1780,541\r\n1780,779\r\n1780,1016\r\n1780,1253\r\n1780,1490\r\n1780,1727\r\n"
    "1780,1962\r\n1780,2200";

int leading_number(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::array<QPoint, copybook_rows> parse_anchor_table(std::string_view table)
{
    std::array<QPoint, copybook_rows> anchors{};
    for (QPoint &anchor : anchors) {
        const size_t line_end = std::min(table.find("\r\n"), table.size());
        const std::string_view line = table.substr(0, line_end);
        const size_t comma = line.find(',');
        anchor = QPoint(leading_number(line), leading_number(line.substr(comma + 1)));
        table.remove_prefix(std::min(line_end + 2, table.size()));
    }
    return anchors;
}

}  // namespace

const std::array<QPoint, copybook_rows> &character_anchors()
{
    static const auto anchors = parse_anchor_table(character_anchor_text);
    return anchors;
}

const std::array<QPoint, copybook_rows> &pinyin_anchors()
{
    static const auto anchors = parse_anchor_table(pinyin_anchor_text);
    return anchors;
}

}  // namespace hemo
