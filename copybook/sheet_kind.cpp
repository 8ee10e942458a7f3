#include "copybook/sheet_kind.h"

namespace hemo {

const std::vector<SheetKind> &all_sheet_kinds()
{
    static const std::vector<SheetKind> kinds{SheetKind::trace, SheetKind::pinyin_quiz,
                                              SheetKind::dictation_paper, SheetKind::strokes};
    return kinds;
}

QString sheet_kind_name(SheetKind kind)
{
    switch (kind) {
    case SheetKind::trace:
        return QStringLiteral("描红");
    case SheetKind::pinyin_quiz:
        return QStringLiteral("看拼音写词语");
    case SheetKind::dictation_paper:
        return QStringLiteral("听写纸");
    case SheetKind::strokes:
        return QStringLiteral("笔顺");
    }
    return {};
}

bool sheet_kind_has_answer_key(SheetKind kind)
{
    return kind == SheetKind::pinyin_quiz || kind == SheetKind::dictation_paper;
}

QString sheet_kind_alias(SheetKind kind)
{
    switch (kind) {
    case SheetKind::trace:
        return QStringLiteral("trace");
    case SheetKind::pinyin_quiz:
        return QStringLiteral("pinyin-quiz");
    case SheetKind::dictation_paper:
        return QStringLiteral("dictation");
    case SheetKind::strokes:
        return QStringLiteral("strokes");
    }
    return {};
}

std::optional<SheetKind> sheet_kind_from_name(const QString &name)
{
    const QString wanted = name.trimmed();
    for (SheetKind kind : all_sheet_kinds()) {
        if (wanted == sheet_kind_name(kind) || wanted.compare(sheet_kind_alias(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

}  // namespace hemo
