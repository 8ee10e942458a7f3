// The offline entry of page 2, the reasons the status line gives for words without an answer,
// and the one-line summary of a page's lookups.

#include "meaning/common_words.h"
#include "meaning/meaning_lookups.h"
#include "meaning/meaning_page.h"
#include "meaning/lookup_summary.h"
#include "meaning/offline_entry.h"

#include "common/gbk.h"
#include "common/user_folders.h"
#include "support/text/codec.h"

#include <QFont>
#include <QSet>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace hemo;
using namespace hemo::test;

namespace {

// The entry as UTF-8 lines, without their "<br>".
QStringList entry_lines(const char *word)
{
    const std::optional<std::string> entry = offline_meaning(gbk(word));
    if (!entry)
        return {};
    QString text = codec::gbk_to_qstring(*entry);
    text.remove(QStringLiteral("&#8288;"));  // the word joiners inside 组词 words
    QStringList lines = text.split(QStringLiteral("<br>"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

}  // namespace

TEST(OfflineEntry, GivesPinyinRadicalStrokesStructureAndCommonWords)
{
    const TemporaryUserFolders folders;  // pinyin corrections are looked for in a home of its own
    struct Case {
        const char *word;
        QStringList lines;
    };
    const QString mark = QStringLiteral("<font size=4 color=#808080>（离线）</font>");
    const Case cases[] = {
        {"春", {QStringLiteral("【春】【拼音】【chūn】") + mark,
                QStringLiteral("【春】部首 日 · 9 画 · 上下结构 · 组词 春秋 春天 青春 春季 新春")}},
        // The word itself is no example of its own characters.
        {"绿色", {QStringLiteral("【绿色】【拼音】【lǜ sè】") + mark,
                  QStringLiteral("【绿】部首 纟 · 11 画 · 左右结构 · 组词 绿化 常绿 绿豆 绿洲 碧绿"),
                  QStringLiteral("【色】部首 色 · 6 画 · 上下结构 · 组词 特色 红色 脸色 色彩 颜色")}},
        {"江", {QStringLiteral("【江】【拼音】【jiāng】") + mark,
                QStringLiteral("【江】部首 氵 · 6 画 · 左右结构 · 组词 江湖 江山 江水 江面 江河")}},
        // One line for each distinct character.
        {"娃娃", {QStringLiteral("【娃娃】【拼音】【wá wa】") + mark,
                  QStringLiteral("【娃】部首 女 · 9 画 · 左右结构 · 组词 娃儿 小娃 娃子 男娃 娃娃鱼")}},
        // The data gives 刺 no structure: the field is left out, no empty one between dots.
        {"刺", {QStringLiteral("【刺】【拼音】【cì】") + mark,
                QStringLiteral("【刺】部首 刀 · 8 画 · 组词 刺激 讽刺 刺刀 刺客 马刺")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(entry_lines(c.word), c.lines);
    }
    // Nothing the shipped data knows: no entry, the caller keeps the pinyin line.
    EXPECT_FALSE(offline_meaning("abc"));
    EXPECT_FALSE(offline_meaning(""));
}

// Laid out as page 2 lays it out, at every text size the page takes, the 组词 lines break
// between words, never inside one ("拳" / "脚").
TEST(OfflineEntry, CommonWordsBreakBetweenWords)
{
    const TemporaryUserFolders folders;
    std::string entries;
    QSet<QString> words;
    const char *shown[] = {"双脚", "树叶", "花朵", "冬天", "秋天", "月亮", "河水", "白云", "草地", "田野"};
    for (size_t i = 0; i < std::size(shown); ++i) {
        entries += meaning_entry(i + 1, *offline_meaning(gbk(shown[i])));
        for (const char32_t character : QString::fromUtf8(shown[i]).toUcs4())
            for (const QString &word : common_words(character))
                words.insert(word);
    }
    for (const int pixels : {20, 32, 44, 56}) {
        QTextDocument document;
        QFont font;
        font.setPixelSize(pixels / 2);
        document.setDefaultFont(font);
        lay_out_meaning_text(document, entries);
        document.setDefaultFont(font);  // the size to try, as the page does
        const QString plain = document.toPlainText().remove(QChar(0x2060));
        int breaks = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextLayout *layout = block.layout();
            const QString text = block.text();
            for (int i = 1; i < layout->lineCount(); ++i, ++breaks) {
                const int at = layout->lineAt(i).textStart();
                // The text around the break, joiners left out: no word of 组词 spans it.
                const QString before = text.left(at).remove(QChar(0x2060)).right(3);
                const QString after = text.mid(at).remove(QChar(0x2060)).left(3);
                for (const QString &word : words)
                    for (int k = 1; k < word.size(); ++k)
                        EXPECT_FALSE(before.endsWith(word.left(k)) && after.startsWith(word.mid(k)))
                            << pixels << " px: " << word.toStdString() << " cut after " << k;
            }
        }
        EXPECT_GT(breaks, 0) << pixels << " px: lines long enough to break";
    }
}

TEST(OfflineEntry, CommonWordsAreRankedAndHoldTheirCharacter)
{
    for (const char32_t character : {U'春', U'水', U'的', U'学', U'绿'}) {
        const QStringList words = common_words(character);
        SCOPED_TRACE(QString::fromUcs4(&character, 1).toStdString());
        ASSERT_GE(words.size(), 5);
        for (const QString &word : words) {
            EXPECT_TRUE(word.contains(QString::fromUcs4(&character, 1))) << word.toStdString();
            EXPECT_GE(word.size(), 2);
            EXPECT_FALSE(codec::qstring_to_gbk(word).empty());
        }
    }
    // Most frequent first: 天 is far more often 今天 than 几天.
    const QStringList tian = common_words(U'天');
    EXPECT_LT(tian.indexOf(QStringLiteral("今天")), tian.indexOf(QStringLiteral("几天")));
    EXPECT_TRUE(common_words(U'a').isEmpty());
}

TEST(LookupFailure, StatusTextsSayWhyInPlainWords)
{
    struct Case {
        LookupOutcome outcome;
        const char *text;
        bool retry;
    };
    const Case cases[] = {
        {{LookupFailure::network, NetworkCause::refused}, "无法连接词典服务（连接被拒绝）", true},
        {{LookupFailure::network, NetworkCause::unresolved}, "无法连接词典服务（找不到服务器）", true},
        {{LookupFailure::network, NetworkCause::unreachable}, "无法连接词典服务（网络不通）", true},
        {{LookupFailure::network, NetworkCause::timed_out}, "词典服务无应答（超时）", true},
        {{LookupFailure::network, NetworkCause::certificate}, "无法连接词典服务（安全证书无效）", true},
        {{LookupFailure::timed_out}, "词典服务无应答（超时）", true},
        {{LookupFailure::http_error, NetworkCause::none, 500}, "词典服务返回错误 500", true},
        {{LookupFailure::empty}, "词典服务返回了空白页", true},
        {{LookupFailure::not_asked}, "未查询词典服务（离线）", false},
        {{LookupFailure::cancelled}, "", false},
        {{}, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lookup_failure_text(c.outcome), QString::fromUtf8(c.text));
        EXPECT_EQ(worth_retrying(c.outcome), c.retry);
    }
}

TEST(LookupSummary, CountsTheFailedWordsAndGivesTheCommonestReason)
{
    const MeaningAnswer answered{"a", true, {}};
    const MeaningAnswer refused{"r", false, {LookupFailure::network, NetworkCause::refused}, true};
    const MeaningAnswer error500{"e", false, {LookupFailure::http_error, NetworkCause::none, 500}, true};
    const MeaningAnswer late{"t", false, {LookupFailure::timed_out}, false};
    const MeaningAnswer offline{"o", false, {LookupFailure::not_asked}, true};
    struct Case {
        std::vector<MeaningAnswer> answers;
        const char *summary;
        bool retry;
    };
    const Case cases[] = {
        {{answered, answered}, "", false},
        {{answered, refused, refused}, "2 个字词未查到释义：无法连接词典服务（连接被拒绝），已列出离线释义", true},
        {{error500, refused, refused}, "3 个字词未查到释义：无法连接词典服务（连接被拒绝），已列出离线释义", true},
        {{late}, "1 个字词未查到释义：词典服务无应答（超时）", true},
        {{offline, offline, answered}, "2 个字词未查询词典服务（离线），已列出离线释义", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(lookup_summary(c.answers), QString::fromUtf8(c.summary));
        EXPECT_EQ(some_worth_retrying(c.answers), c.retry);
    }
}
