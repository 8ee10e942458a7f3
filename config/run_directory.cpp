/*
 * Finds the executable's folder and, from it through data_folder, the shipped word list.
 */
#include "config/run_directory.h"

#include "config/folders.h"

#include <QCoreApplication>

namespace hemo {

QString run_directory()
{
    return QCoreApplication::applicationDirPath();
}

QString word_list_path(const QString &directory)
{
    return data_folder(directory) + QStringLiteral("/字词表.txt");
}

}  // namespace hemo
