#pragma once
// Where the program's files are, for a development build (everything beside the program) and
// for an installed one (bin/ and share/hemo/, the user's own folders for what the program writes).
// Each function takes the program's folder, so tests can stand in a temporary folder for it; the
// user's folders follow the XDG environment variables.

#include "config/run_directory.h"

#include <QString>
#include <QStringList>

namespace hemo {

// data/ beside the program when it is there (a development build), else ../share/hemo relative
// to the program (an installed one).
QString data_folder(const QString &program_folder = run_directory());

// The folders that may hold the deployment settings (hemo.ini) and the user's pinyin
// corrections, first match wins: beside the program, $XDG_CONFIG_HOME/hemo, /etc/hemo.
QStringList settings_folders(const QString &program_folder = run_directory());

// The first of settings_folders() that holds hemo.ini; the user's folder when none does (where
// a user would put one, and a missing file means the defaults).
QString settings_folder(const QString &program_folder = run_directory());

// pdf/ beside the program when that folder can be written (or made), else 禾墨字帖/ in the user's
// documents folder. The folder itself may not exist yet; the export makes it.
QString pdf_export_folder(const QString &program_folder = run_directory());

// The user's cache folder for this program ($XDG_CACHE_HOME/hemo); not created here.
QString cache_folder();

// The user's data folder for this program ($XDG_DATA_HOME/hemo): what the user made and must not
// lose, such as the study record. Not created here.
QString user_data_folder();

// The folder for temporary files ($TMPDIR or the system's), never beside the program.
QString temporary_folder();

// What the program remembers between runs (the last opened word list), in the user's config
// folder. Kept apart from hemo.ini, which the program only reads.
QString remembered_state_file();

}  // namespace hemo
