/*
 * Checks the word-level pinyin reader: polyphones read in context, the tone changes of 一 and 不,
 * one syllable per character, the shipped word list against reviewed readings, the parsing of
 * phrase tables, the user's corrections and where their file is found. Each case is written in
 * UTF-8, turned into GBK for the reader and turned back, so a failure prints readable text. The
 * reader is either word_pinyin() or a WordPinyin built from two PhraseTables, where the second
 * table's readings win over the first's and are written out without tone changes.
 */
#include "common/gbk.h"
#include "config/run_directory.h"
#include "pinyin/corrections.h"
#include "pinyin/phrases.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace hemo;
using hemo::test::gbk;

namespace {

// The line in UTF-8 without the space after its last syllable, for readable comparisons.
std::string read(const WordPinyin &reader, const char *word)
{
    // line_of puts a space after each syllable, as in "nǐ hǎo ", but none after copied text such
    // as "。", so only that one trailing space is dropped.
    std::string line = codec::gbk_to_utf8(reader.line_of(gbk(word)));
    if (line.ends_with(' '))
        line.pop_back();
    return line;
}

std::string read(const char *word)
{
    return read(word_pinyin(), word);
}

struct Case {
    const char *word, *pinyin;
};

TEST(PinyinWords, WordsReadInContext)
{
    const Case cases[] = {
        // a polyphone takes its word's reading
        {"行走", "xíng zǒu"}, {"银行", "yín háng"}, {"音乐", "yīn yuè"}, {"快乐", "kuài lè"},
        {"觉得", "jué de"}, {"睡觉", "shuì jiào"}, {"为了", "wèi le"}, {"只有", "zhǐ yǒu"},
        {"长城", "cháng chéng"}, {"长大", "zhǎng dà"}, {"重要", "zhòng yào"}, {"重新", "chóng xīn"},
        // light tones unmarked, 儿 endings joined
        {"孩子", "hái zi"}, {"妈妈", "mā ma"}, {"告诉", "gào su"}, {"故事", "gù shi"},
        {"东西", "dōng xi"}, {"一会儿", "yí huìr"},
        // a longer word than the table holds: the longest pieces, then single characters
        {"讲故事", "jiǎng gù shi"}, {"小猴子", "xiǎo hóu zi"}, {"行行走", "xíng xíng zǒu"},
        // Latin letters, punctuation and characters outside the table are copied
        {"春天ab", "chūn tiān ab"}, {"你，好", "nǐ ，hǎo"}, {"音乐。", "yīn yuè 。"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.word), c.pinyin) << c.word;
}

TEST(PinyinWords, ToneChangesOfYiAndBu)
{
    // The usual tone changes of 一 and 不 show here: 一个 reads yí because gè is a fourth tone, while
    // 一天 reads yì before the first tone of tiān.
    const Case cases[] = {
        {"不来", "bù lái"},     {"不是", "bú shì"},       {"不好", "bù hǎo"},     {"对不起", "duì bu qǐ"},
        {"一样", "yí yàng"},   {"一些", "yì xiē"},       {"一天", "yì tiān"},    {"一年", "yì nián"},
        {"一点儿", "yì diǎnr"}, {"一个", "yí gè"},        {"一丝不苟", "yì sī bù gǒu"},
        // yī at the end, in numbers and ordinals, before 月, 号 and 年级
        {"统一", "tǒng yī"},   {"第一", "dì yī"},        {"十一", "shí yī"},     {"一二三", "yī èr sān"},
        {"一月", "yī yuè"},    {"一号", "yī hào"},       {"一年级", "yī nián jí"}, {"一百", "yì bǎi"},
        // light between a doubled verb
        {"看一看", "kàn yi kàn"},
        // a 一 or 不 before something that is not read keeps its tone
        {"一a", "yī a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.word), c.pinyin) << c.word;
}

TEST(PinyinWords, SingleCharactersKeepTheTablesReading)
{
    // With nothing after them, characters keep the table's own reading, so 不 alone is bú and 一
    // alone is yī; the empty word gives the empty line.
    const Case cases[] = {{"行", "háng"}, {"长", "zhǎng"}, {"不", "bú"}, {"觉", "jiào"}, {"一", "yī"},
                          {"隽", "jùn"},  {"行a", "háng a"}, {"。", "。"},  {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(read(c.word), c.pinyin) << c.word;
}

// One syllable a character, for pinyin set over the cells: a joined 儿 gets none.
TEST(PinyinWords, SyllablesPerCharacter)
{
    // Each list has one entry per character: 一会儿 has three, and the last is empty because 儿 is
    // joined into huìr. Latin letters get empty entries too.
    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"一会儿", {"yí", "huìr", ""}},
        {"月牙儿", {"yuè", "yár", ""}},
        {"女儿", {"nǚ", "ér"}},
        {"一心一意", {"yì", "xīn", "yí", "yì"}},
        {"春天ab", {"chūn", "tiān", "", ""}},
        {"行", {"háng"}},
        {"", {}},
    };
    for (const auto &[word, syllables] : cases) {
        std::vector<std::string> got;
        // The syllables come back in GBK and are turned into UTF-8 one at a time, so they can be
        // compared with the literals.
        for (const std::string &syllable : word_pinyin().syllables_per_character(gbk(word)))
            got.push_back(codec::gbk_to_utf8(syllable));
        EXPECT_EQ(got, syllables) << word;
    }
}

// Every word of two or more characters in the shipped word list, against its reviewed reading.
TEST(PinyinWords, ShippedWordListReadsAsReviewed)
{
    QFile reviewed_file(QStringLiteral(HEMO_FIXTURES_DIR "/pinyin/shipped_words.txt"));
    ASSERT_TRUE(reviewed_file.open(QIODevice::ReadOnly));
    std::set<QString> reviewed_words;
    std::vector<std::string> wrong;
    // The fixture is UTF-8 with one "word|pinyin" line each; empty lines and lines starting with #
    // are skipped.
    for (const QString &line : QString::fromUtf8(reviewed_file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // section(…, 1) keeps everything after the first bar, so a reading that holds another bar
        // is compared whole.
        const QString word = line.section(QLatin1Char('|'), 0, 0), pinyin = line.section(QLatin1Char('|'), 1);
        reviewed_words.insert(word);
        const std::string got = read(word.toUtf8().constData());
        if (got != pinyin.toStdString())
            wrong.push_back(word.toStdString() + " " + got + " (reviewed: " + pinyin.toStdString() + ")");
    }
    // Comparing against an empty vector makes a failure print every misread word at once, not just
    // the first.
    EXPECT_EQ(wrong, std::vector<std::string>());

    // A word added to the list needs a reviewed reading here too.
    QFile list(word_list_path(QStringLiteral(HEMO_BIN_DIR)));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    std::vector<std::string> unreviewed;
    // The word list is GBK with CRLF line ends, and the word is its sixth bar-separated field.
    // Words shorter than two UTF-16 units are not checked against the reviewed list.
    for (const QString &line : codec::gbk_to_qstring(list.readAll().toStdString()).split(QStringLiteral("\r\n"))) {
        const QString word = line.section(QLatin1Char('|'), 5).trimmed();
        if (word.size() >= 2 && !reviewed_words.contains(word))
            unreviewed.push_back(word.toStdString());
    }
    EXPECT_EQ(unreviewed, std::vector<std::string>());
}

TEST(PinyinPhrases, LinesThatAreNotWordAndPinyinAreToldAndSkipped)
{
    const std::string text = gbk("# comment\n"
                                 "行走|xíng zǒu\r\n"
                                 "\n"
                                 "　银行　|  yín   háng \n"
                                 "没有竖线\n"
                                 "|kōng\n"
                                 "空拼音|\n"
                                 "两条|liǎng|tiáo\n"
                                 "数字|shù 字\n"
                                 "君|jun1\n"
                                 "行走|xíng zou");
    std::vector<std::pair<int, std::string>> told;
    const PhraseTable table(text, [&](int number, std::string_view line) {
        told.emplace_back(number, codec::gbk_to_utf8(line));
    });
    const std::vector<std::pair<int, std::string>> expected = {
        {5, "没有竖线"}, {6, "|kōng"}, {7, "空拼音|"}, {8, "两条|liǎng|tiáo"}, {9, "数字|shù 字"}};
    EXPECT_EQ(told, expected);
    // Three words remain: 行走, given twice, counts once; 银行, with its full-width spaces trimmed and
    // its reading's spaces cut to one; and 君.
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(codec::gbk_to_utf8(table.reading_of(gbk("银行"))), "yín háng");
    EXPECT_EQ(codec::gbk_to_utf8(table.reading_of(gbk("行走"))), "xíng zou") << "the last line of a word wins";
    EXPECT_EQ(codec::gbk_to_utf8(table.reading_of(gbk("君"))), "jun1");
    // Only whole listed words are found; a single character taken from a longer word has no entry.
    EXPECT_TRUE(table.reading_of(gbk("行")).empty());
}

TEST(PinyinPhrases, BuiltInTableIsWellFormed)
{
    int malformed = 0;
    const PhraseTable table(built_in_phrase_table(), [&](int, std::string_view) { ++malformed; });
    EXPECT_EQ(malformed, 0);
    const std::string_view text = built_in_phrase_table();
    // The size equals the number of newlines only if every line is well formed and ends in a
    // newline, and no word appears twice.
    EXPECT_EQ(table.size(), size_t(std::count(text.begin(), text.end(), '\n'))) << "a word twice";
    // GBK spends two bytes on each character, so 16 bytes is 8 characters.
    EXPECT_EQ(table.longest_word(), 16u) << "words of up to 8 characters";
    EXPECT_EQ(codec::gbk_to_utf8(table.reading_of(gbk("一会儿"))), "yī huìr") << "tones are changed when read, not stored";
}

TEST(PinyinPhrases, TheUsersCorrectionsWinOverEveryOtherReading)
{
    // The first table is the phrase table and the second holds the user's corrections.
    const WordPinyin reader(PhraseTable(gbk("音乐|yīn lè\n朝霞|zhāo xiá\n")),
                            PhraseTable(gbk("行|xíng\n音乐|yīn yuè\n一天|yī tiān\n不|bu\n")));
    const Case cases[] = {
        {"行", "xíng"},           // a single character too
        {"音乐", "yīn yuè"},       // over the phrase table
        {"音乐会", "yīn yuè huì"}, // inside a longer word
        {"朝霞", "zhāo xiá"},     // the phrase table where the user says nothing
        {"银行", "yín xíng"},     // no phrase here: the correction of 行 applies inside the word
        {"一天", "yī tiān"},      // the user's pinyin as written: no tone change
        {"不来", "bu lái"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(reader, c.word), c.pinyin) << c.word;
}

TEST(PinyinCorrections, FileInGbkOrUtf8)
{
    QTemporaryDir folder;
    const std::string utf8 = "行走|xíng zǒu\n坏行|o|o\n";
    struct Variant {
        const char *name;
        std::string bytes;
    };
    const Variant variants[] = {
        {"utf8.txt", utf8}, {"bom.txt", "\xEF\xBB\xBF" + utf8}, {"gbk.txt", codec::utf8_to_gbk(utf8)}};
    for (const Variant &v : variants) {
        const QString path = folder.filePath(QString::fromLatin1(v.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(v.bytes.data(), qint64(v.bytes.size()));
        file.close();
        QString told;
        QTextStream errors(&told);
        const PhraseTable table = read_pinyin_corrections(path, errors);
        EXPECT_EQ(codec::gbk_to_utf8(table.reading_of(gbk("行走"))), "xíng zǒu") << v.name;
        EXPECT_EQ(table.size(), 1u) << v.name;
        EXPECT_EQ(told.count(QLatin1Char('\n')), 1) << v.name << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("第2行"))) << told.toStdString();
    }
    QString told;
    QTextStream errors(&told);
    // A missing file and an empty path both give an empty table and report nothing, as the check
    // on told below requires.
    EXPECT_EQ(read_pinyin_corrections(folder.filePath(QStringLiteral("missing.txt")), errors).size(), 0u);
    EXPECT_EQ(read_pinyin_corrections(QString(), errors).size(), 0u);
    EXPECT_TRUE(told.isEmpty());
}

TEST(PinyinCorrections, FoundInTheUsersConfigurationFolder)
{
    QTemporaryDir config;
    // The variable is saved so that it can be put back after the test, since the lookup below
    // reads the configuration folder from it.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString beside_program = run_directory() + QStringLiteral("/拼音修正.txt");
    // A correction file beside the program would be found before the one in the configuration
    // folder, so the case is only meaningful when none is there.
    ASSERT_FALSE(QFile::exists(beside_program)) << "a correction file beside the test programs hides this case";
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("hemo")));
    QFile file(config.filePath(QStringLiteral("hemo/拼音修正.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file is enough, because only the file's presence under hemo/ in the configuration
    // folder decides the path.
    EXPECT_EQ(pinyin_corrections_path(), file.fileName());
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
