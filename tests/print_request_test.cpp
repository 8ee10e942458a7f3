#include "copybook/print_request.h"
#include "support/text/codec.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

std::string gbk(std::string_view utf8)
{
    return codec::utf8_to_gbk(utf8);
}

// Words as one readable line, "/" between them, so a failure shows the whole split.
std::string joined_utf8(const std::vector<std::string> &words)
{
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            line.push_back('/');
        line.append(codec::gbk_to_utf8(words[i]));
    }
    return line;
}

struct SplitCase {
    const char *text;
    const char *words;
    const char *export_name;
};

// The text gives a request with these words and this export name.
void expect_split(const SplitCase &c)
{
    SCOPED_TRACE(c.text);
    const auto request = make_print_request(gbk(c.text));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(joined_utf8(request->print_words), c.words);
    EXPECT_EQ(codec::gbk_to_utf8(request->export_name), c.export_name);
}

}  // namespace

TEST(PrintRequest, SplitsAtBothCommasAndNamesTheExport)
{
    const SplitCase cases[] = {
        {"你好，我们,他们", "你好/我们/他们", "你好我们"},
        {"你好,,我们", "你好//我们", "你好我们"},
        {"你好,我们,", "你好/我们", "你好我们"},
        {",你好", "/你好", "你好"},
        {"ab,春天", "ab/春天", "ab春天"},
        {"  \xE3\x80\x80春天,夏天,秋天\xE3\x80\x80 ", "春天/夏天/秋天", "春天夏天"},
    };
    for (const SplitCase &c : cases)
        expect_split(c);
}

// No word holds white space or a list mark: a blank or "、" cell would print where a
// character belongs.
TEST(PrintRequest, TrimsEachEntryAndSplitsItAtListMarksAndWhiteSpace)
{
    const SplitCase cases[] = {
        {"春天, 夏天 ,秋天", "春天/夏天/秋天", "春天夏天"},
        {"冬天、雪花 娃娃", "冬天/雪花/娃娃", "冬天雪花"},
        {"你好\n我们", "你好/我们", "你好我们"},
        {"\t你好\t\t", "你好", "你好"},
        {"一；二;三\xE3\x80\x80四\r\n五", "一/二/三/四/五", "一二三四五"},
        {"春天, ,夏天", "春天//夏天", "春天夏天"},     // a blank entry is still a free row
        {"春天,、,夏天", "春天/夏天", "春天夏天"},     // a list mark alone gives no word
        {"春天、、夏天,\t", "春天/夏天", "春天夏天"},
        {" ,春天", "/春天", "春天"},
    };
    for (const SplitCase &c : cases)
        expect_split(c);
    EXPECT_FALSE(make_print_request(gbk("\t\r\n \t")).has_value());
}

TEST(PrintRequest, RefusesBlankTextAndTheHint)
{
    for (const char *text : {"", "   ", "\xE3\x80\x80 \xE3\x80\x80", "每张打印20行字词，更多字词自动分张，字词之间用逗号隔开",
                             "春天,每张打印20行字词"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(make_print_request(gbk(text)).has_value());
    }
    EXPECT_TRUE(contains_print_hint(gbk("xx每张打印20行字词xx")));
    EXPECT_FALSE(contains_print_hint(gbk("每张打印20行")));
}

TEST(PrintRequest, WordsTypedNextToTheHintArePrintedWithoutIt)
{
    const SplitCase cases[] = {
        {"每张打印20行字词，更多字词自动分张，字词之间用逗号隔开春天,夏天", "春天/夏天", "春天夏天"},
        {"秋天,每张打印20行字词，更多字词自动分张，字词之间用逗号隔开", "秋天", "秋天"},
        {"每张打印20行字词，更多字词自动分张，字词之间用逗号隔开 , 冬天", "/冬天", "冬天"},
    };
    for (const SplitCase &c : cases)
        expect_split(c);
    EXPECT_FALSE(make_print_request(gbk("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开\u3000 ")).has_value());
}

TEST(PrintRequest, ExportNameHoldsWholeWordsOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"春天,夏天,旅行", "春天夏天"},          // 旅行 would be cut to 旅: it stays out
        {"一,二,三,四,五,六", "一二三四五"},    // ten bytes exactly
        {"春天,,夏天，旅行", "春天夏天"},
        {"旅行,中华人民共和国", "旅行"},
        {"abcdefgh,ij,k", "abcdefghij"},
        // A first word longer than ten bytes keeps as many whole characters as fit.
        {"中华人民共和国,春天", "中华人民共"},
        {",,中华人民共和国", "中华人民共"},
        {"a春天夏天秋天", "a春天夏天"},  // ten bytes would end in the middle of 秋
        {"abcdefghijkl", "abcdefghij"},
    };
    for (const auto &[text, name] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(codec::gbk_to_utf8(make_export_name(gbk(text))), name);
    }
}

TEST(PrintRequest, ExportNameIsSafeAsAFileName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"../../etc/passwd", "etc"},
        {"..\\..\\x", "x"},
        {"a:b*c?d\"e", "abcde"},
        {"<a>|b", "ab"},
        {"a\r\nb\x01" "c", "abc"},
        // A leading dot would hide the file: "." must not become "..pdf".
        {"...", "字帖"},
        {".", "字帖"},
        {". .春天", "春天"},  // the space parts two words: "." and ".春天"
        {".春天.", "春天."},
        {"/", "字帖"},
        {"\\ \\", "字帖"},
        // 乗 (81 5C) and 亅 (81 7C) end in the bytes of "\" and "|" and must stay whole.
        {"乗亅", "乗亅"},
    };
    for (const auto &[text, name] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(codec::gbk_to_utf8(make_export_name(gbk(text))), name);
    }
    EXPECT_EQ(codec::gbk_to_utf8(fallback_export_name()), "字帖");
}
