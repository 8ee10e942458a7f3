// Loading the word list through the real main window: the rows the list view shows and the
// messages the user gets, for files written the Windows way and the Linux way.

#include "app/main_window/main_window.h"
#include "config/run_directory.h"
#include "support/text/codec.h"
#include "wordlist/word_list_file.h"
#include "wordlist/word_list_loader.h"
#include "wordlist/word_text_encoding.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

const QString fixtures = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/");

struct Loaded {
    QStringList rows;  // each row's six cells joined by "|"
    QStringList messages;
};

Loaded load(const QString &path)
{
    Loaded loaded;
    MainWindow window(Settings{}, path);
    window.notifier().set_sink([&](const QString &text) { loaded.messages << text; });
    while (window.word_list_loader().is_running())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();  // a message would be on its way now
    const QAbstractItemModel *model = window.findChild<QTreeView *>(QStringLiteral("超级列表框1"))->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        loaded.rows << cells.join(u'|');
    }
    return loaded;
}

const QString row_a = QStringLiteral("统编版|一年级|上册|识字1|1|天");
const QString row_b = QStringLiteral("统编版|一年级|上册|识字1|2|地");
const QString row_c = QStringLiteral("统编版|一年级|上册|识字2|1|金木水火土");
const QString bad_file = QStringLiteral("请检查数据文件是否配置正确！");

struct Case {
    const char *file;
    QStringList rows;
    QStringList messages;
};

}  // namespace

TEST(WordList, LoadsRowsUntilTheFirstBadLine)
{
    const Case cases[] = {
        {"crlf_trailing.txt", {row_a, row_b, row_c}, {}},
        {"crlf_no_trailing.txt", {row_a, row_b, row_c}, {}},
        {"blank_line.txt", {row_a, row_b}, {bad_file}},
        {"seven_fields.txt", {row_a}, {bad_file}},
        // Six fields and one more "|" is six; a leading "|" makes an empty first field;
        // five fields and a "|" stay five and stop the load.
        {"bars.txt", {row_a, QStringLiteral("|一年级|上册|识字1|2|地")}, {bad_file}},
        // In a CR LF file a lone LF is no line break: it stays inside its field.
        {"crlf_lone_lf.txt", {row_a, QStringLiteral("统编版|一年级|上册\n|识字1|2|地")}, {}},
        {"second_byte_7c.txt", {QStringLiteral("统编版|一年级|上册|识字1|1|亅乗字"), row_b}, {}},
        {"empty.txt", {}, {bad_file}},
        {"no_such_file.txt", {}, {bad_file}},
        // Saved by a Linux editor: LF line ends, UTF-8 with or without byte-order mark.
        {"lf_only.txt", {row_a, row_b, row_c}, {}},
        {"utf8.txt", {row_a, row_b, row_c}, {}},
        {"utf8_bom_crlf.txt", {row_a, row_b, row_c}, {}},
        // One character GBK cannot hold keeps the file UTF-8; a stray byte makes it no text.
        {"utf8_emoji.txt", {row_a, row_b + u'?'}, {}},
        {"utf8_stray_byte.txt", {}, {bad_file}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded loaded = load(fixtures + QString::fromUtf8(c.file));
        EXPECT_EQ(loaded.rows, c.rows);
        EXPECT_EQ(loaded.messages, c.messages);
    }
}

TEST(WordList, ShippedListLoadsCompletely)
{
    const Loaded loaded = load(word_list_path(QStringLiteral(HEMO_BIN_DIR)));
    EXPECT_TRUE(loaded.messages.isEmpty());
    EXPECT_GT(loaded.rows.size(), 300);
    const QStringList grades_and_terms = {QStringLiteral("一年级|上册"), QStringLiteral("一年级|下册"),
                                          QStringLiteral("二年级|上册"), QStringLiteral("二年级|下册")};
    for (const QString &part : grades_and_terms)
        EXPECT_FALSE(loaded.rows.filter(part).isEmpty()) << part.toStdString();
}

TEST(WordListFile, EncodingIsDecidedFromTheWholeText)
{
    const std::string bom = "\xEF\xBB\xBF";
    const auto gbk = [](const char *utf8) { return codec::utf8_to_gbk(utf8); };
    struct EncodingCase {
        const char *what;
        std::string bytes;
        const char *reads_as;  // UTF-8
    };
    const EncodingCase cases[] = {
        // GBK that is well-formed UTF-8 too.
        {"GBK as Cyrillic", gbk("1|1|1|1|1|小学"), "1|1|1|1|1|小学"},
        {"GBK as Greek", gbk("为习"), "为习"},
        {"GBK as Latin-1", gbk("么卢"), "么卢"},
        {"GBK as a pinyin letter alone", gbk("猫"), "猫"},
        {"GBK, not UTF-8", gbk("统编版|一年级|上册"), "统编版|一年级|上册"},
        // Real UTF-8.
        {"UTF-8 Chinese", "统编版|一年级|上册|识字1|1|天", "统编版|一年级|上册|识字1|1|天"},
        {"UTF-8 with pinyin", "绿|lǜ|ā|é", "绿|lǜ|ā|é"},
        {"UTF-8 full-width punctuation", "春天，夏天。", "春天，夏天。"},
        {"UTF-8 with a byte-order mark", bom + "小学", "小学"},
        {"byte-order mark before Latin-1", bom + "é", "é"},
        {"ASCII", "a|b|c|d|e|f", "a|b|c|d|e|f"},
        // UTF-8 with characters GBK cannot hold: still UTF-8, those characters become "?".
        {"UTF-8 with an emoji", "春天,\xF0\x9F\x98\x80\n", "春天,?\n"},
        {"UTF-8 with Hangul", "天한", "天?"},
        // Well-formed only as UTF-8.
        {"UTF-8 Latin-1 beside Chinese, not GBK", "天é×", "天é×"},
    };
    for (const EncodingCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codec::gbk_to_utf8(word_list_to_gbk(c.bytes)), c.reads_as);
    }
    // Text in neither encoding is refused at the first bad byte of the reading that gets further.
    using namespace std::string_literals;
    const std::pair<std::string, QString> refused[] = {
        {"春天\n秋天\xA0\n", QStringLiteral("第 2 行第 7 字节：既不是 UTF-8 也不是 GBK 文本")},
        {bom + "春\xFF", QStringLiteral("第 1 行第 7 字节：既不是 UTF-8 也不是 GBK 文本")},
        {"a\r\nb\x80", QStringLiteral("第 2 行第 2 字节：既不是 UTF-8 也不是 GBK 文本")},
        {"春天\n\n秋\0天"s, QStringLiteral("第 3 行第 4 字节：含有控制字符（NUL），不是文本文件")},
        {gbk("春天") + "\x1B[0m", QStringLiteral("第 1 行第 5 字节：含有控制字符（0x1b），不是文本文件")},
        {"\xFF\xFE\x25\x66\x29"s, QStringLiteral("文件以 UTF-16 的字节顺序标记开头，但不是完整的 UTF-16 文本")},
        {"\xFF\xFE\x00\xD8\x41\x00"s, QStringLiteral("文件以 UTF-16 的字节顺序标记开头，但不是完整的 UTF-16 文本")},
    };
    for (const auto &[bytes, fault] : refused) {
        const WordTextReading reading = read_word_text(bytes);
        EXPECT_EQ(reading.fault, fault) << bytes;
        EXPECT_EQ(word_list_to_gbk(bytes), "");
    }
    // What Windows Notepad saves as "Unicode": UTF-16 with a byte-order mark, either byte order.
    const QString notepad = QStringLiteral("春天,夏天\r\n秋天\r\n");
    const QByteArray little = QByteArray("\xFF\xFE", 2) +
                              QByteArray(reinterpret_cast<const char *>(notepad.utf16()), notepad.size() * 2);
    QByteArray big("\xFE\xFF", 2);
    for (QChar c : notepad)
        big += char(c.unicode() >> 8), big += char(c.unicode() & 0xFF);
    for (const QByteArray &bytes : {little, big}) {
        const WordTextReading reading = read_word_text(bytes.toStdString());
        EXPECT_EQ(reading.fault, QString());
        EXPECT_EQ(reading.gbk, gbk("春天,夏天\r\n秋天\r\n"));
    }
    // Tabs and both line ends are text.
    EXPECT_EQ(read_word_text("a\tb\r\n").fault, QString());
}
