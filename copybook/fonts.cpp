#include "copybook/fonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <mutex>

namespace hemo {

void register_font_substitutions()
{
    // Qt's substitution table has no lock of its own; the programs and the page workers all
    // call this, so it is filled exactly once.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList kai = {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"),
                                 QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN"),
                                 QStringLiteral("LXGW WenKai")};
        QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
        QFont::insertSubstitutions(QStringLiteral("KaiTi"), kai);
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    });
}

void use_chinese_interface_fallbacks()
{
    const QStringList chinese_sans = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                      QStringLiteral("WenQuanYi Micro Hei")};
    QFont::insertSubstitutions(QGuiApplication::font().family(), chinese_sans);
}

}  // namespace hemo
