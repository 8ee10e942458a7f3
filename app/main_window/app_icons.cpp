#include "app/main_window/app_icons.h"

// Resources in a static library are dropped by the linker unless something refers to their
// registration, and Q_INIT_RESOURCE must stand outside any namespace.
static void register_app_icons()
{
    Q_INIT_RESOURCE(app_icons);
}

namespace hemo {
namespace {

QIcon icon(const QString &name)
{
    static const bool registered = (register_app_icons(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/") + name);
}

}  // namespace

QIcon print_preview_icon()
{
    return icon(QStringLiteral("print_preview.svg"));
}

QIcon dictation_icon()
{
    return icon(QStringLiteral("dictation.svg"));
}

QIcon phones_icon()
{
    return icon(QStringLiteral("phones.svg"));
}

QIcon program_icon()
{
    return icon(QStringLiteral("hemo.svg"));
}

}  // namespace hemo
