#include "common/word_list_pictures.h"
#include "lessons/picture_reader.h"
#include "lessons/word_finder.h"

#include <QBuffer>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <iostream>

using namespace hemo;

namespace {

QByteArray png_of(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void put_le(QByteArray &bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The 54 bytes that open a 24-bit BMP of the given size, and no pixels.
QByteArray bmp_header(quint32 width, quint32 height)
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put_le(bytes, 2, 54 + width * height * 3, 4);
    put_le(bytes, 10, 54, 4);
    put_le(bytes, 14, 40, 4);
    put_le(bytes, 18, width, 4);
    put_le(bytes, 22, height, 4);
    put_le(bytes, 26, 1, 2);
    put_le(bytes, 28, 24, 2);
    return bytes;
}

struct PictureCase {
    QString face;
    int pixel_size;
    QColor background;
};

}  // namespace

// Words read right from screenshots of a word list in three faces, black on white and on a light
// colour. The share is printed; the minimum guards against a reader that got worse.
TEST(PictureReader, ReadsMostWordsOfRenderedWordLists)
{
    const QColor white(Qt::white), light(0xFF, 0xF4, 0xD6);
    const PictureCase cases[] = {
        {test::song_face(), 24, white}, {test::hei_face(), 28, white}, {test::kai_face(), 32, white},
        {test::song_face(), 32, light}, {test::hei_face(), 24, light}, {test::kai_face(), 28, light},
    };
    const QStringList words = test::picture_test_words();
    double total = 0;
    for (const PictureCase &c : cases) {
        ASSERT_TRUE(QFontDatabase::families().contains(c.face)) << c.face.toStdString();
        const QImage picture = test::word_list_picture(words, c.face, c.pixel_size, c.background);
        const PictureReading reading = read_picture(picture, shipped_word_dictionary());
        ASSERT_EQ(reading.fault, QString());
        const QStringList found = find_words(reading.text.text, shipped_word_dictionary(), reading.text.unsure).texts();
        const double share = test::share_found(words, found);
        std::cout << c.face.toStdString() << ' ' << c.pixel_size << "px " << c.background.name().toStdString()
                  << ": " << share * 100 << "% read right; found " << found.join(u' ').toStdString() << '\n';
        total += share;
    }
    const double mean = total / std::size(cases);
    std::cout << "mean share read right: " << mean * 100 << "%\n";
    EXPECT_GE(mean, 0.70);  // 74% measured; Tesseract alone reads about as many
}

TEST(PictureReader, RefusesWhatIsNoUsablePicture)
{
    EXPECT_EQ(load_picture({}).fault, QStringLiteral("图片是空的。"));
    EXPECT_FALSE(load_picture(QByteArrayLiteral("春天，夏天\n")).fault.isEmpty());
    EXPECT_FALSE(load_picture(QByteArray("\x89PNG\r\n\x1A\n garbage", 17)).fault.isEmpty());
    // A BMP header that says 10000 x 6000 pixels: refused before a pixel is decoded.
    const PictureLoad load = load_picture(bmp_header(10000, 6000));
    EXPECT_TRUE(load.fault.contains(QStringLiteral("太大"))) << load.fault.toStdString();
    EXPECT_FALSE(check_picture(QImage()).fault.isEmpty());
    const QImage small = test::word_list_picture({QStringLiteral("春天")}, test::hei_face(), 28, Qt::white);
    EXPECT_TRUE(load_picture(png_of(small)).fault.isEmpty());
    EXPECT_TRUE(looks_like_picture(png_of(small)));
    EXPECT_FALSE(looks_like_picture(QByteArrayLiteral("春天")));
}

TEST(PictureReader, ReadingCanBeCancelled)
{
    const QImage picture = test::word_list_picture(test::picture_test_words(), test::hei_face(), 28, Qt::white);
    const PictureReading reading = read_picture(picture, shipped_word_dictionary(), [](int) { return false; });
    EXPECT_TRUE(reading.cancelled);
}

// The recognizer's second choices make the likeliest real word: 晴星 has 蜻 and 蜓 behind it.
TEST(PictureReader, DictionaryWordsWinAmongTheAlternatives)
{
    const auto symbol = [](std::initializer_list<SymbolChoice> choices, bool gap = false) {
        return ReadSymbol{choices, gap};
    };
    const std::vector<ReadSymbol> symbols = {
        symbol({{QStringLiteral("晴"), 0.55}, {QStringLiteral("蜻"), 0.40}}, true),
        symbol({{QStringLiteral("星"), 0.50}, {QStringLiteral("蜓"), 0.45}}),
        symbol({{QStringLiteral("篇"), 0.60}, {QStringLiteral("篱"), 0.35}}, true),
        symbol({{QStringLiteral("落"), 0.99}}),
        symbol({{QStringLiteral("，"), 0.99}}),
        symbol({{QStringLiteral("鑫"), 0.30}, {QStringLiteral("森"), 0.05}}, true),
    };
    const PictureText text = choose_picture_text(symbols, shipped_word_dictionary());
    EXPECT_EQ(text.text.toStdString(), "蜻蜓\n篱落\n鑫");
    ASSERT_EQ(text.unsure.size(), text.text.size());
    EXPECT_FALSE(text.unsure[0]);  // confirmed by the dictionary
    EXPECT_TRUE(text.unsure.last());
}
