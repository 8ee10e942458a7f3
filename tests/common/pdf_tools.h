#pragma once
// Reads facts about PDF files with poppler's command-line tools, as a user's viewer would.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace hemo::test {

// The output of a program run with the arguments; empty when it could not run.
QString run_tool(const QString &program, const QStringList &arguments);

struct PdfFacts {
    int pages = 0;
    QString page_size;      // as pdfinfo prints it, e.g. "841.89 x 595.28 pts (A4)"
    QStringList images;     // one "width x height encoding" line per image, e.g. "3508x2480 jpeg"
};

PdfFacts read_pdf_facts(const QString &path);

// A page-sized picture (3508 x 2480) of one colour.
QImage page_of(QColor colour);

}  // namespace hemo::test
