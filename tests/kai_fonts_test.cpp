/*
 * Checks which installed faces actually draw characters in the copybook's character font, so that
 * any fallback stays among Kai faces. faces_setting lays text out with QTextLayout in
 * copybook_character_font and collects the family of every glyph run. The tests compare those
 * families with kai_families, first for sample characters and then for the 3500 common characters
 * in the data file.
 */
#include "copybook/copybook_page.h"
#include "copybook/fonts.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// The faces Qt sets `text` in with the copybook's character font, as every page, the preview,
// the 笔顺 tab and a printer lay it out.
QStringList faces_setting(const QString &text)
{
    // A single unbounded line suffices for one character; the glyph runs exist only once endLayout
    // has run.
    QTextLayout layout(text, copybook_character_font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

QString level1_characters()
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/../../data/level1_characters.txt"));
    // An unreadable file gives an empty string, which the count assertion then rejects.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

TEST(KaiFonts, ACharacterTheFirstKaiFaceLacksComesFromTheNextKaiFace)
{
    // A common character comes from the first Kai face, while the two rarer ones must come from
    // the next Kai face rather than from any non-Kai face.
    EXPECT_EQ(faces_setting(QStringLiteral("你")), QStringList{QStringLiteral("AR PL KaitiM GB")});
    for (const QString &character : {QStringLiteral("啰"), QStringLiteral("瞭")})
        EXPECT_EQ(faces_setting(character), QStringList{QStringLiteral("AR PL UKai CN")})
            << character.toStdString();
}

TEST(KaiFonts, EveryCommonCharacterIsSetInAKaiFace)
{
    const QString characters = level1_characters();
    ASSERT_EQ(characters.toUcs4().size(), 3500);
    const QStringList kai = kai_families();
    QString elsewhere;
    // Every character drawn by a face outside the Kai list is collected, so one failure prints
    // them all.
    for (const char32_t code_point : characters.toUcs4()) {
        const QString character = QString::fromUcs4(&code_point, 1);
        for (const QString &face : faces_setting(character))
            if (!kai.contains(face))
                elsewhere += character;
    }
    EXPECT_EQ(elsewhere, QString()) << elsewhere.toStdString();
}

}  // namespace
