/*
 * Each sheet kind is paired in one table with the name a user sees and its ASCII alias, and every
 * function here reads that table. A kind is added by adding a row. The rows' order is the order
 * all_sheet_kinds() lists, and lookups by kind or by name walk the rows from the front.
 */
#include "copybook/sheet_kind.h"

#include <array>

namespace hemo {
namespace {

struct KindNames {
    SheetKind kind;
    const char16_t *name;
    const char16_t *alias;
};

constexpr std::array<KindNames, 4> kind_names{{
    {SheetKind::trace, u"描红", u"trace"},
    {SheetKind::pinyin_quiz, u"看拼音写词语", u"pinyin-quiz"},
    {SheetKind::dictation_paper, u"听写纸", u"dictation"},
    {SheetKind::strokes, u"笔顺", u"strokes"},
}};

const KindNames &names_of(SheetKind kind)
{
    for (const KindNames &names : kind_names) {
        if (names.kind == kind)
            return names;
    }
    // The four rows cover every enumerator, so this first row, 描红, is returned only for a value
    // outside the enum.
    return kind_names.front();
}

}  // namespace

const std::vector<SheetKind> &all_sheet_kinds()
{
    // Built once on the first call, copying the table's rows in order.
    static const std::vector<SheetKind> kinds = [] {
        std::vector<SheetKind> all;
        for (const KindNames &names : kind_names)
            all.push_back(names.kind);
        return all;
    }();
    return kinds;
}

QString sheet_kind_name(SheetKind kind)
{
    return QString::fromUtf16(names_of(kind).name);
}

bool sheet_kind_has_answer_key(SheetKind kind)
{
    return kind == SheetKind::pinyin_quiz || kind == SheetKind::dictation_paper;
}

QString sheet_kind_alias(SheetKind kind)
{
    return QString::fromUtf16(names_of(kind).alias);
}

std::optional<SheetKind> sheet_kind_from_name(const QString &name)
{
    // After trimming, the shown name must match exactly while the alias ignores case, so " TRACE "
    // gives trace.
    const QString wanted = name.trimmed();
    for (const KindNames &names : kind_names) {
        if (wanted == QString::fromUtf16(names.name) ||
            wanted.compare(QString::fromUtf16(names.alias), Qt::CaseInsensitive) == 0)
            return names.kind;
    }
    return std::nullopt;
}

}  // namespace hemo
