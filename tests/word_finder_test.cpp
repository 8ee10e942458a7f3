#include "lessons/segmenter.h"
#include "lessons/word_finder.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

QString joined(const QStringList &words)
{
    return words.join(u'/');
}

struct FinderCase {
    const char16_t *text;
    const char16_t *words;
};

}  // namespace

// What a parent pastes: a teacher's message or a lesson's running text, and the words that
// should come out of it.
TEST(WordFinder, FindsTheWordsOfTeachersMessagesAndLessonTexts)
{
    const FinderCase cases[] = {
        {u"周五听写：春晓、眠、闻啼鸟，处处", u"周五听写/春晓/眠/闻啼鸟/处处"},
        {u"1. 蜻蜓 2. 篱落\n3.池塘  4、荷叶", u"蜻蜓/篱落/池塘/荷叶"},
        // A heading's bracketed number goes; a run of more than four characters is cut.
        {u"（一）看拼音写词语\n（二）默写古诗", u"看/拼音/写/词语/默写古诗"},
        {u"chūn tiān 春天 spring，123，夏天!", u"春天/夏天"},
        {u"春天;夏天；秋天　冬天\t雪花", u"春天/夏天/秋天/冬天/雪花"},
        {u"春天，春天，夏天，春天", u"春天/夏天"},
        // Running text: the dictionary's words, single characters between them, each once.
        {u"小蝌蚪在池塘里快活地游来游去", u"小/蝌蚪/在/池塘/里/快活/地/游/来/去"},
        {u"春眠不觉晓，处处闻啼鸟。", u"春/眠/不觉/晓/处处/闻/啼/鸟"},
        {u"我们的祖国是花园，花园里花朵真鲜艳", u"我们/的/祖国/是/花园/花园里/花朵/真/鲜艳"},
        {u"", u""},
        {u"abc 123 ,.!?", u""},
    };
    for (const FinderCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(joined(find_words(text, shipped_word_dictionary()).texts()).toStdString(),
                  QString::fromUtf16(c.words).toStdString());
    }
}

TEST(WordFinder, SegmentsWithTheLikeliestPath)
{
    const WordDictionary dictionary = WordDictionary::from_text(u"研究\t100\n研究生\t10\n生命\t50\n命\t5\n起源\t40\n的\t500\n");
    EXPECT_EQ(joined(segment_run(u"研究生命的起源", dictionary)).toStdString(), "研究/生命/的/起源");
    // Characters the dictionary lacks stand alone.
    EXPECT_EQ(joined(segment_run(u"甲乙研究", dictionary)).toStdString(), "甲/乙/研究");
}

TEST(WordFinder, BoundsAHugeTextToTheFirstWordsWithAMessage)
{
    QString text;
    for (int i = 0; text.size() < 1024 * 1024 / 2; ++i)
        text += QString(QChar(char16_t(0x4E00 + i % 20000))) + QString(QChar(char16_t(0x4E00 + (i * 7) % 20000))) +
                QStringLiteral("，");
    const FoundWords found = find_words(text, shipped_word_dictionary());
    EXPECT_TRUE(found.bounded);
    EXPECT_EQ(found.words.size(), found_words_limit);
    EXPECT_TRUE(bounded_words_message().contains(QStringLiteral("2000")));
    EXPECT_FALSE(find_words(QStringLiteral("春天，夏天"), shipped_word_dictionary()).bounded);
}

TEST(WordFinder, MarksWordsWithAnUnsureCharacter)
{
    const QString text = QStringLiteral("蜻蜓，荷叶，池塘");
    QList<bool> unsure(text.size(), false);
    unsure[4] = true;  // 叶
    const FoundWords found = find_words(text, shipped_word_dictionary(), unsure);
    ASSERT_EQ(found.words.size(), 3);
    EXPECT_FALSE(found.words[0].unsure);
    EXPECT_TRUE(found.words[1].unsure);
    EXPECT_FALSE(found.words[2].unsure);
}
