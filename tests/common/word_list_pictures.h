#pragma once
// Screenshots of a word list, rendered by the tests themselves: the words in rows with wide
// gaps between them, as a teacher's 词语表 looks on a phone, in a face and size of the caller's.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace hemo::test {

// Faces from Debian's font packages: a Song (Ming) face, a Hei face and a Kai face.
QString song_face();
QString hei_face();
QString kai_face();

// Words of a grade 3 to 4 词语表.
QStringList picture_test_words();

// The words in `family` at `pixel_size`, black on `background`, four words a row, on a picture
// of `size` (the rows repeat the words until the picture is full when `fill` is set).
QImage word_list_picture(const QStringList &words, const QString &family, int pixel_size, QColor background,
                         QSize size = {1080, 0}, bool fill = false);

// The share of `expected` found among `found`.
double share_found(const QStringList &expected, const QStringList &found);

}  // namespace hemo::test
