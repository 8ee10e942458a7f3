/*
 * Renders pictures of Chinese word lists in the chosen faces, four words a row, and scores a list
 * of found words against the expected ones.
 */
#include "common/word_list_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace hemo::test {

QString song_face() { return QStringLiteral("AR PL UMing CN"); }
QString hei_face() { return QStringLiteral("WenQuanYi Micro Hei"); }
QString kai_face() { return QStringLiteral("AR PL UKai CN"); }

QStringList picture_test_words()
{
    return QStringLiteral("蜻蜓 篱落 池塘 荷叶 春晓 啼鸟 处处 燕子 柳树 桃花 杏花 蝴蝶 蚂蚁 蜜蜂 稻田 麦苗 "
                          "溪水 山峰 森林 彩虹 雷雨 月亮 星星 太阳")
        .split(u' ');
}

QImage word_list_picture(const QStringList &words, const QString &family, int pixel_size, QColor background,
                         QSize size, bool fill)
{
    constexpr int per_row = 4;
    const int line_height = pixel_size * 2;
    // Rounds up: 24 words make 6 rows.
    const int rows = int((words.size() + per_row - 1) / per_row);
    // A zero height sizes the picture to the rows plus one empty line above and one below: 24
    // words at 40 px give (6 + 2) * 80 = 640 pixels.
    const int height = size.height() > 0 ? size.height() : (rows + 2) * line_height;
    QImage image(size.width(), height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(pixel_size);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int ascent = QFontMetrics(font).ascent();
    // One pixel_size of margin on each side, and the rest split into four columns: a width of 1080
    // at 40 px gives 250 per column.
    const int column_width = (size.width() - 2 * pixel_size) / per_row;
    int index = 0;
    // Rows start one line height down and stop once a full line no longer fits. With `fill`, the
    // index wraps modulo the word count, so the list repeats until the picture is full.
    for (int y = line_height; y + line_height <= height; y += line_height) {
        if (!fill && index >= words.size())
            break;
        for (int column = 0; column < per_row && (fill || index < words.size()); ++column, ++index)
            painter.drawText(pixel_size + column * column_width, y + ascent, words[index % words.size()]);
    }
    return image;
}

double share_found(const QStringList &expected, const QStringList &found)
{
    // An empty expected list scores 0 instead of dividing by zero. Each entry of `expected`,
    // repeats included, counts on its own.
    if (expected.isEmpty())
        return 0;
    int right = 0;
    for (const QString &word : expected)
        right += found.contains(word) ? 1 : 0;
    return double(right) / double(expected.size());
}

}  // namespace hemo::test
