#pragma once
// The pinyin face's tone marks and ü dots as text that reads as nothing. Fonts build ā, ǚ and
// their like from the plain letter and a spacing mark (ˉ, ˇ, ¨ …), so each lifted mark is that
// mark's own glyph: set down as text it has exactly the shape the letter's mark has, in a few
// bytes. Drawn from a copy of the face that maps no characters to glyphs, a PDF reader finds no
// text in it, and copying "lǜ" still gives "lǜ" rather than "lǜ¨ˋ".

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace hemo {

// A mark as a glyph of the face: its index, and where its origin stands from the letter's.
struct MarkGlyph {
    quint32 glyph = 0;
    QPointF offset;
};

// A glyph of the face and its outline.
struct SpacingMark {
    quint32 glyph = 0;
    QPainterPath outline;
};
// The face's spacing marks (macron, acute, caron, grave, diaeresis …).
std::vector<SpacingMark> spacing_marks_of(const QRawFont &face);
// The face's plain letters a to z, and the dotless ı and ȷ: what toned letters are built on.
std::vector<SpacingMark> plain_letters_of(const QRawFont &face);

// The glyph among `candidates` whose outline, moved, is exactly `part` (one level of a letter's
// marks, or its body, in the same em units), if there is one.
std::optional<MarkGlyph> matching_mark_glyph(const std::vector<SpacingMark> &candidates, const QPainterPath &part);

// A toned letter's glyph drawn as its body alone: the plain glyph it is built on, moved.
struct BodyGlyph {
    quint32 letter = 0;
    MarkGlyph body;  // the offset in em units of 1000
};

// The font file of `face` named `family`, its characters mapped as in the face, each glyph of
// `bodies` drawing only its letter's body: text in it reads "lǜ" and shows "lu" without marks.
QByteArray face_of_bodies(const QRawFont &face, const QString &family, const std::vector<BodyGlyph> &bodies);

// A face made from `face` by `make` (a PDF embeds only fonts the font database knows) (given the family name to give it), added to the program's
// fonts once for each `role`, at the face's pixel size; invalid when it cannot be made.
QRawFont added_face(const QRawFont &face, const QString &role, const std::function<QByteArray(const QString &)> &make);

// The font file of `face` without its character map, named `family`: the same glyphs under the
// same indexes, none of them reached from a character. Empty when the face's tables cannot be read.
QByteArray face_without_character_map(const QRawFont &face, const QString &family);



}  // namespace hemo
