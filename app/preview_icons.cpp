#include "app/preview_icons.h"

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
};

constexpr std::array<ButtonText, preview_button_count> buttons = {{
    {u"打印第一页", u"print_first_page.svg"},
    {u"打印第二页", u"print_second_page.svg"},
    {u"打印两页", u"print_both_pages.svg"},
    {u"导出PDF", u"export_pdf.svg"},
    {u"缩小", u"zoom_out.svg"},
    {u"放大", u"zoom_in.svg"},
    {u"关闭", u"close.svg"},
    {u"适合窗口", u"fit_to_window.svg"},
}};

}  // namespace

QString preview_button_caption(int index)
{
    return QString::fromUtf16(buttons.at(size_t(index)).caption);
}

QIcon preview_button_icon(int index)
{
    static const bool registered = (register_preview_icons(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/preview/") + QString::fromUtf16(buttons.at(size_t(index)).picture));
}

}  // namespace hemo
