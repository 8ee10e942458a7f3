#pragma once
// The lessons a browser can choose from: each a title and its words, the shipped word list's and
// the family's own lessons (我的字词), as the server found them when it started.

#include <QString>
#include <QStringList>

#include <vector>

namespace hemo {

struct ServerLesson {
    QString title;  // "统编版 一年级上册 识字1"
    QStringList words;
};

// The lessons of the shipped word list in `data_folder`, in the file's order, then the own
// lessons; a file that cannot be read adds none.
std::vector<ServerLesson> available_lessons(const QString &data_folder);

}  // namespace hemo
