// The copies of the pinyin face a PDF's pinyin is set in: every mark of every toned letter must be
// found as a glyph (or PDF pages fall back to shapes), the marks' copy must draw the same glyphs
// while reading as no text at all, and the letters' copy must draw each toned letter's body alone.

#include "copybook/fonts.h"
#include "copybook/face_copies.h"
#include "copybook/pinyin_lettering.h"

#include <QRawFont>

#include <gtest/gtest.h>

using namespace hemo;

TEST(FaceCopies, EveryMarkOfEveryPinyinLetterIsAGlyphOfTheFace)
{
    PinyinFace face(pinyin_font_family());
    ASSERT_TRUE(face.raw_font().isValid());
    int marks = 0;
    for (QChar letter : QString::fromUtf16(pinyin_letters)) {
        const PinyinFace::GlyphParts &parts = face.parts_of(letter);
        for (size_t level = 0; level < 2; ++level) {
            if (parts.marks[level].isEmpty())
                continue;
            ++marks;
            const std::optional<PlacedGlyph> &glyph = parts.mark_glyphs[level];
            ASSERT_TRUE(glyph.has_value()) << QString(letter).toStdString() << " level " << level;
            // The glyph, moved by its offset, covers exactly the mark's area.
            const QRectF drawn = face.raw_font().pathForGlyph(glyph->glyph).boundingRect().translated(glyph->offset);
            const QRectF mark = parts.marks[level].boundingRect();
            EXPECT_NEAR(drawn.left(), mark.left(), 0.5) << QString(letter).toStdString();
            EXPECT_NEAR(drawn.bottom(), mark.bottom(), 0.5) << QString(letter).toStdString();
            EXPECT_NEAR(drawn.width(), mark.width(), 0.5) << QString(letter).toStdString();
        }
    }
    EXPECT_GT(marks, 30);  // ā á ǎ à … ü ǖ ǘ ǚ ǜ, and the dots of i and j
}

TEST(FaceCopies, TheCopyWithoutCharactersDrawsTheSameGlyphs)
{
    PinyinFace face(pinyin_font_family());
    const QRawFont &marks = face.mark_font();
    ASSERT_TRUE(marks.isValid());
    EXPECT_NE(marks.familyName(), face.raw_font().familyName());
    for (QChar c : QStringLiteral("aˉ`¨ǚ"))
        EXPECT_FALSE(marks.supportsCharacter(c)) << QString(c).toStdString();
    const quint32 grave = face.raw_font().glyphIndexesForString(QStringLiteral("`")).value(0);
    ASSERT_NE(grave, 0u);
    EXPECT_EQ(marks.pathForGlyph(grave).boundingRect(), face.raw_font().pathForGlyph(grave).boundingRect());
}

// The face the letters are set in: each toned letter reads as itself but draws its body alone,
// exactly where the letter's own body stands, so no clip has to cut its marks away.
TEST(FaceCopies, TheFaceOfBodiesDrawsEachTonedLetterWithoutItsMarks)
{
    PinyinFace face(pinyin_font_family());
    const QRawFont &bodies = face.body_font();
    ASSERT_TRUE(bodies.isValid());
    int drawn_as_body = 0;
    for (QChar letter : QString::fromUtf16(pinyin_letters)) {
        const PinyinFace::GlyphParts &parts = face.parts_of(letter);
        EXPECT_TRUE(bodies.supportsCharacter(letter)) << QString(letter).toStdString();
        const QRectF drawn = bodies.pathForGlyph(parts.glyph).boundingRect();
        if (!face.drawn_as_body(parts.glyph)) {
            EXPECT_EQ(drawn, face.raw_font().pathForGlyph(parts.glyph).boundingRect()) << QString(letter).toStdString();
            continue;
        }
        ++drawn_as_body;
        const QRectF body = parts.body.boundingRect();
        EXPECT_NEAR(drawn.left(), body.left(), 0.5) << QString(letter).toStdString();
        EXPECT_NEAR(drawn.top(), body.top(), 0.5) << QString(letter).toStdString();
        EXPECT_NEAR(drawn.right(), body.right(), 0.5) << QString(letter).toStdString();
        EXPECT_NEAR(drawn.bottom(), body.bottom(), 0.5) << QString(letter).toStdString();
    }
    EXPECT_GT(drawn_as_body, 25);  // all toned vowels, ü, ê, ń …, and i and j
}
