#pragma once
// The lessons a browser can choose from: each a title and its words. Today the word list shipped
// with the program; own lessons join here.

#include <QString>
#include <QStringList>

#include <vector>

namespace hemo {

struct ServerLesson {
    QString title;  // "统编版 一年级上册 识字1"
    QStringList words;
};

// The lessons of the shipped word list in `data_folder`, in the file's order; none when it
// cannot be read. Rows stop at the first bad line, as the desktop's list does.
std::vector<ServerLesson> available_lessons(const QString &data_folder);

}  // namespace hemo
