#include "common/gbk.h"
#include "pinyin/phrases.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

using namespace hemo;
using hemo::test::gbk;

namespace {

// The built-in phrase table without any user's corrections: no folder is read.
const WordPinyin &reader()
{
    static const WordPinyin instance{PhraseTable(built_in_phrase_table()), PhraseTable()};
    return instance;
}

std::string read(const std::string &utf8_word)
{
    std::string line = codec::gbk_to_utf8(reader().line_of(gbk(utf8_word.c_str())));
    if (line.ends_with(' '))
        line.pop_back();
    return line;
}

struct Case {
    const char *word, *pinyin;
};

TEST(PinyinReadingRules, EachRuleWithWhereItHoldsAndWhereItDoesNot)
{
    const Case cases[] = {
        // a 儿 ending the word joins the syllable before ...
        {"月牙儿", "yuè yár"},
        {"小鸟儿", "xiǎo niǎor"},
        {"花儿", "huār"},
        {"慢慢儿", "màn mànr"},
        // ... but not where it is a syllable of its own, nor where the phrase table reads it so
        {"女儿", "nǚ ér"},
        {"小女儿", "xiǎo nǚ ér"},
        {"幼儿", "yòu ér"},
        {"儿童", "ér tóng"},
        {"乞儿", "qǐ ér"},
        // a doubled adjective before 的 or 地 takes its adjective reading, not alone
        {"长长的", "cháng cháng de"},
        {"重重地", "zhòng zhòng de"},
        {"薄薄的", "báo báo de"},
        {"重重", "chóng chóng"},
        // a measure word after a numeral, 几 or 两 ...
        {"两行泪", "liǎng háng lèi"},
        {"一行字", "yì háng zì"},
        {"几行", "jǐ háng"},
        {"一宿", "yì xiǔ"},
        {"两宿", "liǎng xiǔ"},
        {"一担水", "yí dàn shuǐ"},
        {"一场大雨", "yì cháng dà yǔ"},
        // ... not in the words it makes nor for a match
        {"一行人", "yì xíng rén"},
        {"一言一行", "yì yán yì xíng"},
        {"五行", "wǔ xíng"},
        {"宿舍", "sù shè"},
        {"担心", "dān xīn"},
        {"一场比赛", "yì chǎng bǐ sài"},
        // a verb before what it acts on, not in other words
        {"数星星", "shǔ xīng xing"},
        {"数不清", "shǔ bu qīng"},
        {"背书包", "bēi shū bāo"},
        {"削苹果", "xiāo píng guǒ"},
        {"数学", "shù xué"},
        {"背课文", "bèi kè wén"},
        {"背水一战", "bèi shuǐ yí zhàn"},
        {"剥削", "bō xuē"},
        // fruit in clusters, wounds piled up
        {"硕果累累", "shuò guǒ léi léi"},
        {"果实累累", "guǒ shí léi léi"},
        {"伤痕累累", "shāng hén lěi lěi"},
        // 不 in A不A changes its tone; before a complement it is light; in idioms it negates
        {"是不是", "shì bú shì"},
        {"要不要", "yào bú yào"},
        {"能不能", "néng bù néng"},
        {"看不见", "kàn bu jiàn"},
        {"走不了", "zǒu bu liǎo"},
        {"睡不着", "shuì bu zháo"},
        {"一动不动", "yí dòng bú dòng"},
        {"按兵不动", "àn bīng bú dòng"},
        {"不动", "bú dòng"},
        // 一 naming the first of a series keeps yī; counting one, it changes
        {"一楼", "yī lóu"},
        {"负一楼", "fù yī lóu"},
        {"一等奖", "yī děng jiǎng"},
        {"独一无二", "dú yī wú èr"},
        {"一层楼", "yì céng lóu"},
        {"一心一意", "yì xīn yí yì"},
        {"一样", "yí yàng"},
        // a doubled pair says its base word's syllables with their full tones ...
        {"清清楚楚", "qīng qīng chǔ chǔ"},
        {"明明白白", "míng míng bái bái"},
        {"干干净净", "gān gān jìng jìng"},
        {"漂漂亮亮", "piào piào liàng liàng"},
        {"老老实实", "lǎo lǎo shí shí"},
        {"客客气气", "kè kè qì qì"},
        {"清清楚楚地", "qīng qīng chǔ chǔ de"},
        // ... not where the dictionary prints it light, nor two doubled nouns, nor AAB or ABB
        {"马马虎虎", "mǎ ma hū hū"},
        {"舒舒服服", "shū shu fu fu"},
        {"爷爷奶奶", "yé ye nǎi nai"},
        {"哥哥姐姐", "gē ge jiě jie"},
        {"的的喀喀湖", "dì dì kā kā hú"},
        {"清楚", "qīng chu"},
        {"明白", "míng bai"},
        {"星星", "xīng xing"},
        // verbs before what they act on: tying, nailing, holding the breath ...
        {"系鞋带", "jì xié dài"},
        {"系红领巾", "jì hóng lǐng jīn"},
        {"系好鞋带", "jì hǎo xié dài"},
        {"钉扣子", "dìng kòu zi"},
        {"钉钉子", "dìng dīng zi"},
        {"屏住", "bǐng zhù"},
        {"屏住呼吸", "bǐng zhù hū xī"},
        {"量体温", "liáng tǐ wēn"},
        {"缝衣服", "féng yī fu"},
        {"背着书包", "bēi zhe shū bāo"},
        {"种庄稼", "zhòng zhuāng jia"},
        {"教我写字", "jiāo wǒ xiě zì"},
        {"数一数", "shǔ yi shǔ"},
        {"量一量", "liáng yi liáng"},
        // ... and the same characters as nouns or in other words
        {"关系", "guān xi"},
        {"系统", "xì tǒng"},
        {"钉子", "dīng zi"},
        {"屏幕", "píng mù"},
        {"数量", "shù liàng"},
        {"裂缝", "liè fèng"},
        {"一种花", "yì zhǒng huā"},
        {"请教我", "qǐng jiào wǒ"},
        {"种子", "zhǒng zi"},
        // dates and ordinals keep 一 yī; counting one day it changes
        {"一月一日", "yī yuè yī rì"},
        {"十月一日", "shí yuè yī rì"},
        {"五月一号", "wǔ yuè yī hào"},
        {"一日三餐", "yí rì sān cān"},
        // a measure word said twice after 一 is counted both times
        {"一行行", "yì háng háng"},
        {"一行一行", "yì háng yì háng"},
        {"看一看", "kàn yi kàn"},
        // fixed words keep the dictionaries' full final tone
        {"了不得", "liǎo bu dé"},
        {"了不起", "liǎo bu qǐ"},
        {"怪不得", "guài bu de"},
        // 儿 naming a person is a syllable of its own; elsewhere it joins
        {"弄潮儿", "nòng cháo ér"},
        {"健儿", "jiàn ér"},
        {"幸运儿", "xìng yùn ér"},
        {"体育健儿", "tǐ yù jiàn ér"},
        {"一点儿", "yì diǎnr"},
        {"小孩儿", "xiǎo háir"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.word), c.pinyin) << c.word;
}

TEST(PinyinReadingRules, TheUsersOwnPinyinIsNeverChanged)
{
    const WordPinyin own(PhraseTable(built_in_phrase_table()),
                         PhraseTable(gbk("花儿|huā ér\n长长|zhǎng zhǎng\n一楼|yì lóu\n")));
    const auto line = [&](const char *word) { return codec::gbk_to_utf8(own.line_of(gbk(word))); };
    EXPECT_EQ(line("小花儿"), "xiǎo huā ér ");
    EXPECT_EQ(line("长长的"), "zhǎng zhǎng de ");
    EXPECT_EQ(line("一楼"), "yì lóu ");
}

// A hand-judged list of school words: the share read right is told, and must be 99% or more.
TEST(PinyinReadingRules, SchoolWordsReadAsJudged)
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/pinyin/school_words.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int total = 0;
    std::vector<std::string> wrong;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const std::string word = line.section(QLatin1Char('|'), 0, 0).toStdString();
        const std::string judged = line.section(QLatin1Char('|'), 1).toStdString();
        ++total;
        if (const std::string got = read(word); got != judged)
            wrong.push_back(word + " " + got + " (judged: " + judged + ")");
    }
    ASSERT_GE(total, 300);
    const int right = total - int(wrong.size());
    std::cout << "school words read right: " << right << " of " << total << " (" << 100.0 * right / total
              << "%)\n";
    for (const std::string &fault : wrong)
        std::cout << "  " << fault << '\n';
    EXPECT_GE(right * 100, total * 99);
}

}  // namespace
