/*
 * Maps each toolbar button index to its caption, icon file and tip from one constant table, and
 * registers the icon resources built into the program once, when the first icon is asked for.
 */
#include "app/preview/preview_icons.h"

#include <array>

// Resources in a static library are dropped by the linker unless something refers to their
// registration, and Q_INIT_RESOURCE must stand outside any namespace.
static void register_preview_icons()
{
    Q_INIT_RESOURCE(preview_icons);
}

namespace hemo {
namespace {

struct ButtonText {
    const char16_t *caption;
    const char16_t *picture;
    const char16_t *tip;
};

// Rows are in button-index order and must match the indices named in preview_icons.h; each picture
// is a file under the :/preview/ resource prefix.
constexpr std::array<ButtonText, preview_button_count> buttons = {{
    {u"打印第一页", u"print_first_page.svg", u"打印每一张的第一页（有答案页时连同答案页）"},
    {u"打印第二页", u"print_second_page.svg", u"打印每一张的第二页（字词意思）"},
    {u"打印两页", u"print_both_pages.svg", u"打印全部页面，双面打印用 (Ctrl+P)"},
    {u"导出PDF", u"export_pdf.svg", u"把全部页面导出到 PDF 文件夹 (Ctrl+S)"},
    {u"缩小", u"zoom_out.svg", u"缩小 (Ctrl+-)"},
    {u"放大", u"zoom_in.svg", u"放大 (Ctrl+=)"},
    {u"关闭", u"close.svg", u"关闭预览 (Esc, Ctrl+W)"},
    {u"适合窗口", u"fit_to_window.svg", u"按整页或适合宽度缩放页面（点右边的箭头选择）"},
    {u"另存为…", u"save_as.svg", u"把全部页面导出为 PDF，自选文件名和位置 (Ctrl+Shift+S)"},
    {u"上一张", u"previous_sheet.svg", u"上一张（每 20 个字词一张） (Ctrl+PgUp)"},
    {u"下一张", u"next_sheet.svg", u"下一张（每 20 个字词一张） (Ctrl+PgDown)"},
}};

}  // namespace

QString preview_button_caption(int index)
{
    // at() throws std::out_of_range for an index outside 0 to preview_button_count - 1.
    return QString::fromUtf16(buttons.at(size_t(index)).caption);
}

QIcon preview_button_icon(int index)
{
    // A function-local static, so the registration runs once, on the first call; later calls skip
    // it.
    static const bool registered = (register_preview_icons(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/preview/") + QString::fromUtf16(buttons.at(size_t(index)).picture));
}

}  // namespace hemo

namespace hemo {

QString preview_button_tip(int index)
{
    return QString::fromUtf16(buttons.at(size_t(index)).tip);
}

}  // namespace hemo
