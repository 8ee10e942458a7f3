#pragma once
// Two copies of the pinyin face, made when the program runs, for pinyin set down as PDF text.
// Fonts build ā, ǚ and their like from a plain letter and a spacing mark (ˉ, ˇ, ¨ …):
// - the marks' copy maps no characters to glyphs, so each lifted mark is that mark's own glyph,
//   exactly the letter's mark in shape and a few bytes in the file, and a PDF reader finds no
//   text in it: copying "lǜ" gives "lǜ", not "lǜ¨ˋ";
// - the letters' copy keeps the face's characters but draws each toned letter as the plain letter
//   it is built on, so "lǜ" reads as written while only "lu" is drawn, and no clip has to cut the
//   marks away.

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace hemo {

// A glyph of the face standing in for part of a letter (a mark, or the body): its index, and
// where its origin stands from the letter's, in em units of 1000.
struct PlacedGlyph {
    quint32 glyph = 0;
    QPointF offset;
};

// A glyph of the face and its outline.
struct FaceGlyph {
    quint32 glyph = 0;
    QPainterPath outline;
};
// The face's spacing marks (macron, acute, caron, grave, diaeresis …).
std::vector<FaceGlyph> spacing_marks_of(const QRawFont &face);
// The face's plain letters a to z, and the dotless ı and ȷ: what toned letters are built on.
std::vector<FaceGlyph> plain_letters_of(const QRawFont &face);

// The glyph among `candidates` whose outline, moved, is exactly `part` (one level of a letter's
// marks, or its body, in the same em units), if there is one.
std::optional<PlacedGlyph> matching_glyph(const std::vector<FaceGlyph> &candidates, const QPainterPath &part);

// A toned letter's glyph drawn as its body alone: the plain glyph it is built on, moved.
struct BodyGlyph {
    quint32 letter = 0;
    PlacedGlyph body;
};

// The font file of `face` named `family`, its characters mapped as in the face, each glyph of
// `bodies` drawing only its letter's body: text in it reads "lǜ" and shows "lu" without marks.
QByteArray face_of_bodies(const QRawFont &face, const QString &family, const std::vector<BodyGlyph> &bodies);

// A face made from `face` by `make` (given the family name to give it), added to the program's
// fonts once for each `role` (a PDF embeds only fonts the font database knows), at the face's
// pixel size; invalid when it cannot be made.
QRawFont added_face(const QRawFont &face, const QString &role, const std::function<QByteArray(const QString &)> &make);

// The font file of `face` without its character map, named `family`: the same glyphs under the
// same indexes, none of them reached from a character. Empty when the face's tables cannot be read.
QByteArray face_without_character_map(const QRawFont &face, const QString &family);

}  // namespace hemo
