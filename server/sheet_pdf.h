#pragma once
// A sheet ordered from a browser: the words and the sheet's options in, a vector PDF out, made
// with the same sheet code as the desktop's export and hemo-sheets.

#include "copybook/sheet_kind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hemo {

struct SheetOrder {
    QStringList words;
    SheetKind kind = SheetKind::trace;
    bool tracing = true;
    bool show_pinyin = true;
    int tracing_copies = -1;  // -1: as many as the row holds
    bool hollow = false;
};

struct SheetPdf {
    QByteArray pdf;
    QString error;  // empty on success
};

// A browser may ask for at most this many words at once (five sheets).
inline constexpr int sheet_order_max_words = 100;

SheetPdf make_sheet_pdf(const SheetOrder &order);

}  // namespace hemo
