/*
 * Runs poppler's pdfinfo and pdfimages through run_tool and picks the page count, page size and
 * one line per image out of their text. A tool that fails or runs past 30 seconds gives empty
 * text, so the facts it would have given stay zero or empty.
 */
#include "common/pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>

namespace hemo::test {

QString run_tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A nonzero exit counts as failure as well, so output from a failed run is never parsed.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

PdfFacts read_pdf_facts(const QString &path)
{
    PdfFacts facts;
    const QString info = run_tool(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption).match(info);
    facts.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+(.+)$"),
                                         QRegularExpression::MultilineOption).match(info);
    facts.page_size = size.hasMatch() ? size.captured(1).trimmed() : QString();

    // pdfimages -list: page num type width height color comp bpc enc ...
    const QStringList lines = run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column header and a row of dashes. Fields 3, 4 and 8 are width,
    // height and encoding, so the row "1 0 image 3508 2480 rgb 3 8 jpeg" gives "3508x2480 jpeg".
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 8)
            facts.images << QStringLiteral("%1x%2 %3").arg(fields[3], fields[4], fields[8]);
    }
    return facts;
}

QImage page_of(QColor colour)
{
    QImage image(3508, 2480, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace hemo::test
