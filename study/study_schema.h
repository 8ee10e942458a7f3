#pragma once
// The study record's tables and their numbered migrations. A new file and an older one are
// brought to the current version the same way: every missing step, in order, in one transaction,
// so a failed step leaves the file as it was.

#include "study/study_database.h"

namespace hemo {

// The version this program writes. Version 1 held children and results; version 2 added how a
// result was got, the review boxes and the indexes the lists and the chart read through; version
// 3 the FSRS schedule beside the boxes and each child's review settings.
constexpr int study_schema_version = 3;

// The file's version: 0 for a new, empty file.
int study_file_version(StudyDatabase &database, StudyError &error);

// Brings the file to study_schema_version. A file from a newer program is left alone: error.
StudyError migrate_study_record(StudyDatabase &database);

}  // namespace hemo
