#pragma once
// A sheet ordered from a browser: the words and the sheet's options in, a vector PDF out, made
// with the same sheet code as the desktop's export and hemo-sheets.

#include "copybook/sheet_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hemo {

struct SheetOrder {
    QStringList words;
    SheetOptions options;
};

struct SheetPdf {
    QByteArray pdf;
    QString error;  // empty on success
};

// A browser may ask for at most this many words at once (five sheets).
inline constexpr int sheet_order_max_words = 100;

SheetPdf make_sheet_pdf(const SheetOrder &order);

}  // namespace hemo
