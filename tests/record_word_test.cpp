// Which words the study record takes from outside: formula starts, tabs, line breaks, control
// characters and over-long words are refused with a reason.

#include "study/record_word.h"

#include <gtest/gtest.h>

using namespace hemo;

TEST(RecordWord, TakesOrdinaryWords)
{
    // An empty reason means the word is taken; a "-" inside a word, as in 花儿-1, is allowed, and
    // only a leading one is refused.
    for (const QString &word : {QStringLiteral("春天"), QStringLiteral("一"), QStringLiteral("看一看"),
                                QStringLiteral("A4纸"), QStringLiteral("花儿-1")})
        EXPECT_EQ(record_word_problem(word), QString()) << word.toStdString();
}

TEST(RecordWord, RefusesWhatCouldHarmAFileOrASpreadsheet)
{
    // One character past the limit, so the length check must refuse it.
    const QString too_long(record_word_max_characters + 1, u'字');
    const struct {
        QString word;
        QString reason_part;
    } cases[] = {
        {QString(), QStringLiteral("空")},
        {QStringLiteral("  "), QStringLiteral("空")},
        {QStringLiteral("=1+1"), QStringLiteral("开头")},
        {QStringLiteral("+春天"), QStringLiteral("开头")},
        {QStringLiteral("-春天"), QStringLiteral("开头")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("开头")},
        {QStringLiteral("春\t天"), QStringLiteral("制表符")},
        {QStringLiteral("春\n天"), QStringLiteral("换行")},
        {QStringLiteral("春\r天"), QStringLiteral("换行")},
        {QStringLiteral("春") + QChar(0x2028), QStringLiteral("换行")},
        {QStringLiteral("春") + QChar(0x07), QStringLiteral("控制字符")},
        {QStringLiteral("春") + QChar(0x200b), QStringLiteral("控制字符")},
        {too_long, QStringLiteral("太长")},
    };
    // Each case checks only that the reason contains its key part, so the rest of the wording can
    // change without breaking the test.
    for (const auto &c : cases)
        EXPECT_TRUE(record_word_problem(c.word).contains(c.reason_part))
            << c.word.toStdString() << " -> " << record_word_problem(c.word).toStdString();
}
