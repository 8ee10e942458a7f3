// Finding words in pasted text and reading them from a picture: the time to segment 10,000
// characters of running lesson text (one paragraph repeated), the time to bound a 1 MB paste,
// and the time and share of words read right for a phone screenshot (1080 x 2400) of a word
// list in a Song, Hei and Kai face. Runs headless; prints its figures.

#include "common/word_list_pictures.h"
#include "config/folders.h"
#include "lessons/picture_reader.h"
#include "lessons/word_finder.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

namespace {

const QString paragraph = QStringLiteral(
    "小蝌蚪在池塘里快活地游来游去小蝌蚪游哇游过了几天长出两条后腿他们看见鲤鱼妈妈在教小鲤鱼捕食"
    "就迎上去问鲤鱼阿姨我们的妈妈在哪里鲤鱼妈妈说你们的妈妈四条腿宽嘴巴你们到那边去找吧"
    "春眠不觉晓处处闻啼鸟夜来风雨声花落知多少");

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

QString text_of(qsizetype characters)
{
    QString text;
    while (text.size() < characters)
        text += paragraph;
    text.truncate(characters);
    return text;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    const hemo::WordDictionary &dictionary = hemo::shipped_word_dictionary();
    std::printf("dictionary: %zu words, read in %.1f ms\n", dictionary.size(), milliseconds([] {
                    hemo::WordDictionary::from_file(hemo::data_folder() + QStringLiteral("/word_frequencies.txt"));
                }));
    const QString ten_thousand = text_of(10'000);
    hemo::find_words(ten_thousand, dictionary);  // warm
    double best = 1e9;
    for (int i = 0; i < 5; ++i)
        best = std::min(best, milliseconds([&] { hemo::find_words(ten_thousand, dictionary, {}, 1'000'000); }));
    std::printf("segmenting 10,000 characters of running text: %.1f ms (best of 5)\n", best);
    QString megabyte;
    for (int i = 0; megabyte.size() < 512 * 1024; ++i)
        megabyte += paragraph + QStringLiteral("，第%1段。").arg(i);
    std::printf("a 1 MB paste bounded to the first %lld words: %.1f ms\n", qlonglong(hemo::found_words_limit),
                milliseconds([&] { hemo::find_words(megabyte, dictionary); }));
    const QStringList words = hemo::test::picture_test_words();
    for (const QString &face : {hemo::test::song_face(), hemo::test::hei_face(), hemo::test::kai_face()}) {
        const QImage screenshot = hemo::test::word_list_picture(words, face, 28, Qt::white, {1080, 2400}, true);
        hemo::PictureReading reading;
        const double ms = milliseconds([&] { reading = hemo::read_picture(screenshot, dictionary); });
        const QStringList found = hemo::find_words(reading.text.text, dictionary, reading.text.unsure).texts();
        std::printf("1080 x 2400 screenshot, %s 28 px: %.0f ms, %.0f%% of the words read right\n",
                    qPrintable(face), ms, 100 * hemo::test::share_found(words, found));
    }
    return 0;
}
