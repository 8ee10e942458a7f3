#pragma once
// The kinds of practice sheet. Each is a variation of the copybook page, painted through the
// same paint path; 描红 (tracing) is the classic copybook and the default.

#include <QString>

#include <optional>
#include <vector>

namespace hemo {

enum class SheetKind {
    trace,            // 描红: the word in black, grey tracing copies
    pinyin_quiz,      // 看拼音写词语: pinyin above empty cells, an answer key after
    dictation_paper,  // 听写纸: numbered empty rows, an answer key after
    strokes,          // 笔顺: each character built up stroke by stroke
};

// Every kind, in the order a choice lists them.
const std::vector<SheetKind> &all_sheet_kinds();

// The name a user sees: "描红", "看拼音写词语", "听写纸", "笔顺".
QString sheet_kind_name(SheetKind kind);

// Whether the kind's sheet has an answer key: one more page after the exercise, the same rows
// with the words written in.
bool sheet_kind_has_answer_key(SheetKind kind);

// The ASCII alias for command lines and settings: "trace", "pinyin-quiz", "dictation", "strokes".
QString sheet_kind_alias(SheetKind kind);

// The kind a name or an alias stands for; nothing for any other text.
std::optional<SheetKind> sheet_kind_from_name(const QString &name);

}  // namespace hemo
