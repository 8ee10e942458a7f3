/*
 * Makes a copybook PDF for a browser order. The words are converted to GBK and turned into sheet
 * requests, each sheet is drawn into a VectorPdf inside a temporary folder, and the finished file
 * is read back into memory. Every failure returns an empty PDF with a Chinese message.
 */
#include "server/sheet_pdf.h"

#include "config/folders.h"
#include "copybook/sheet_pages.h"
#include "copybook/sheet_requests.h"
#include "output/vector_pdf.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace hemo {
namespace {

std::vector<SheetRequest> requests_of(const SheetOrder &order)
{
    std::vector<std::string> words;
    for (const QString &word : order.words)
        words.push_back(codec::qstring_to_gbk(word));
    // Every request is built on a template carrying the order's options, and sheet_requests shares
    // the words out among them.
    return sheet_requests(words, SheetRequest{{}, order.options, false});
}

}  // namespace

SheetPdf make_sheet_pdf(const SheetOrder &order)
{
    if (order.words.isEmpty())
        return {{}, QStringLiteral("没有字词")};
    // The limit is checked before any folder or file is made, so an oversized order costs nothing.
    if (order.words.size() > sheet_order_max_words)
        return {{}, QStringLiteral("字词太多（最多%1个）").arg(sheet_order_max_words)};
    // The PDF is written whole into a folder of its own, then read back for the browser.
    QTemporaryDir folder(QDir(temporary_folder()).filePath(QStringLiteral("hemo-sheet-XXXXXX")));
    if (!folder.isValid())
        return {{}, QStringLiteral("无法创建临时文件夹")};
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    VectorPdf pdf(path);
    for (const SheetRequest &request : requests_of(order))
        if (const PdfWriteResult added = pdf.add_sheet(sheet_vector_pages(request)); !added.ok)
            return {{}, added.error};
    if (const PdfWriteResult written = pdf.finish(); !written.ok)
        return {{}, written.error};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法读取生成的PDF")};
    // The bytes are read before returning because the QTemporaryDir removes its folder when it
    // goes out of scope.
    return {file.readAll(), {}};
}

}  // namespace hemo
