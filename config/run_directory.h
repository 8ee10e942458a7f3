#pragma once
// Where the program's own files are: the folder of the executable, whatever the current
// directory is, so a program started from a desktop launcher finds its data.

#include <QString>

namespace hemo {

// The directory that holds the running program, without a trailing separator.
QString run_directory();

// data/字词表.txt below `directory`.
QString word_list_path(const QString &directory);

}  // namespace hemo
