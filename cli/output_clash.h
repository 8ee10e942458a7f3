#pragma once
// An output that is one of the run's inputs: "--words-file lesson.txt --pdf lesson.txt" would
// replace the word list with the PDF. Compared as the file system sees them (device and inode),
// so a link or another spelling of the same path counts too.

#include "cli/sheets_options.h"

#include <QString>

namespace hemo {

// Whether `a` and `b` both exist and are the same file.
bool same_file(const QString &a, const QString &b);

// The message for the first output of `options` that is one of its inputs (the words file, the
// results file, the study record at `record_path`), or another of its outputs; empty when none is.
QString output_input_clash(const SheetsOptions &options, const QString &record_path);

}  // namespace hemo
