/*
 * Maps the font names the pages ask for to installed faces. Kai faces are tried in a fixed order.
 * The pinyin face is the first Arial metric twin that has a glyph for every pinyin letter, or
 * "Arial" when none does, and the choice is made once per process. Substitutions for "楷体", "KaiTi"
 * and "Arial" go into Qt's table once. The interface fallback puts Chinese sans faces behind the
 * application font's family.
 */
#include "copybook/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace hemo {
namespace {

// Arial's metric twins, in order of preference.
QStringList arial_twins()
{
    return {QStringLiteral("Arimo"), QStringLiteral("Liberation Sans")};
}

// A twin counts only if it is installed and its raw face supports each character of
// pinyin_letters; one missing toned vowel rejects it.
bool has_every_pinyin_letter(const QString &family)
{
    if (!QFontDatabase::hasFamily(family))
        return false;
    const QRawFont face = QRawFont::fromFont(QFont(family));
    const QString letters = QString::fromUtf16(pinyin_letters);
    return std::all_of(letters.begin(), letters.end(), [&](QChar letter) { return face.supportsCharacter(letter); });
}

}  // namespace

QStringList kai_families()
{
    return {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL KaitiM GB"),
            QStringLiteral("AR PL UKai CN"), QStringLiteral("LXGW WenKai")};
}

void use_kai_families(QFont &font)
{
    font.setFamilies(kai_families());
}

QString pinyin_font_family()
{
    // The static is initialised once and thread-safely, so the font database is searched only on
    // the first call.
    static const QString family = [] {
        for (const QString &twin : arial_twins())
            if (has_every_pinyin_letter(twin))
                return twin;
        return QStringLiteral("Arial");
    }();
    return family;
}

void register_font_substitutions()
{
    // Qt's substitution table has no lock of its own; the programs and the page workers all
    // call this, so it is filled exactly once.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList kai = kai_families();
        QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
        QFont::insertSubstitutions(QStringLiteral("KaiTi"), kai);
        QFont::insertSubstitutions(QStringLiteral("Arial"), arial_twins());
    });
}

void use_chinese_interface_fallbacks()
{
    const QStringList chinese_sans = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                      QStringLiteral("WenQuanYi Micro Hei")};
    // The key is the application font's family at the time of the call; a font set later gets no
    // fallbacks.
    QFont::insertSubstitutions(QGuiApplication::font().family(), chinese_sans);
}

}  // namespace hemo
