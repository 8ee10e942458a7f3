#pragma once
// Where the program's own files are: the folder of the executable, whatever the current
// directory is, so a program started from a desktop launcher finds its data.

#include <QString>

namespace hemo {

// The directory that holds the running program, without a trailing separator.
QString run_directory();

// The shipped word list 字词表.txt in the data folder of the program in `directory`.
QString word_list_path(const QString &directory);

}  // namespace hemo
