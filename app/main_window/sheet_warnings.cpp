/*
 * Picks the characters to warn about for each sheet kind, leaving 笔顺 sheets to the stroke-order
 * page.
 */
#include "app/main_window/sheet_warnings.h"

#include "copybook/stroke_order_page.h"

namespace hemo {

std::vector<QString> characters_to_list(SheetKind kind, const std::vector<std::string> &words)
{
    if (kind == SheetKind::strokes)
        return characters_without_stroke_data(words);
    return {};
}

} // namespace hemo
