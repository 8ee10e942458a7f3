#pragma once
// Turns composed pages into the exported PDF: each page picture is re-encoded as a quality-60
// JPEG through ImageObject and placed on its own A4 landscape page.

#include "output/pdf_writer.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace hemo {

// The picture of a page as the bytes a drawing panel hands out: an uncompressed 24-bit BMP,
// which ImageObject reads back without any pixel conversion.
QByteArray page_picture_bytes(const QImage &page);

// The page as JPEG data at quality 60; empty when it cannot be encoded.
QByteArray page_to_jpeg(const QImage &page);
// The same bytes from the page's picture bytes, which it releases as soon as they are decoded.
QByteArray picture_bytes_to_jpeg(QByteArray picture_bytes);

// run_directory/pdf/<export_name>.pdf, the name taken from the GBK export name.
QString pdf_export_path(const QString &run_directory, const std::string &export_name);
// <folder>/<export_name>.pdf, for any export folder (see config/folders.h).
QString pdf_file_path(const QString &folder, const std::string &export_name);
// `path` when nothing is there yet, else the first free "<name> (2).pdf", "<name> (3).pdf", …
// beside it, as file managers name a second copy: an earlier export is never overwritten.
QString unused_file_path(const QString &path);

// Encodes the pages (side by side on the available cores), creates the file's folder when it
// is missing and writes the PDF. The result says what failed and where.
PdfWriteResult export_pages_to_pdf(const std::vector<QImage> &pages, const QString &path);

// Creates the folder `path` goes into when it is missing.
PdfWriteResult make_folder_for(const QString &path);

// The JPEG data of every page, in order, encoded side by side on the available cores.
std::vector<QByteArray> pages_to_jpeg(const std::vector<QImage> &pages);

}  // namespace hemo
