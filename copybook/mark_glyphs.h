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

#include <optional>
#include <vector>

namespace hemo {

// A mark as a glyph of the face: its index, and where its origin stands from the letter's.
struct MarkGlyph {
    quint32 glyph = 0;
    QPointF offset;
};

// The face's spacing marks (macron, acute, caron, grave, diaeresis …) and their outlines.
struct SpacingMark {
    quint32 glyph = 0;
    QPainterPath outline;
};
std::vector<SpacingMark> spacing_marks_of(const QRawFont &face);

// The spacing mark whose outline, moved, is exactly `mark` (the contours of one level of a
// letter's marks, in the same em units), if the face has one.
std::optional<MarkGlyph> matching_mark_glyph(const std::vector<SpacingMark> &marks, const QPainterPath &mark);

// The font file of `face` without its character map, named `family`: the same glyphs under the
// same indexes, none of them reached from a character. Empty when the face's tables cannot be read.
QByteArray face_without_character_map(const QRawFont &face, const QString &family);

// That face at its 1000 px em, added to the program's fonts once (a PDF embeds only fonts the
// font database knows); invalid when it cannot be made.
QRawFont mark_face_of(const QRawFont &face);

}  // namespace hemo
