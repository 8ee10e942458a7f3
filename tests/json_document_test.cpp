/*
 * Tests JsonDocument's parsing, serialisation, path reads and path writes against script-like
 * results: GBK texts, "[object Object]" for objects read as plain text, 13-significant-digit
 * number texts and a nesting bound of 512 levels. The helper g turns UTF-8 literals into GBK,
 * parsed parses and records a failure, fixture loads a stored answer, and meaning_lines rebuilds a
 * meaning text from a dictionary answer by counting readings and definitions. Copies of a
 * JsonDocument share one underlying document. get_object returns a detached copy, and parse or
 * reset_engine gives only the caller a fresh document.
 */
#include "support/text/codec.h"
#include "support/json/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using hemo::JsonDocument;
namespace json_type = hemo::json_type;

namespace {

// Test texts are written in UTF-8; the document speaks GBK.
std::string g(std::string_view utf8)
{
    // Every literal used as input, path or expected text goes through here, so comparisons are
    // byte-for-byte in GBK; the many tests that skip g use ASCII text only, which both encodings
    // write with the same bytes.
    return hemo::codec::utf8_to_gbk(utf8);
}

// The document is returned even when parse fails, after a non-fatal failure naming the input is
// recorded, so the test goes on and its later expectations show what the root became.
JsonDocument parsed(std::string_view utf8_json)
{
    JsonDocument document;
    EXPECT_TRUE(document.parse(g(utf8_json))) << utf8_json;
    return document;
}

// The file is read in binary mode so its bytes reach the parser unaltered; if it cannot be opened
// nothing is streamed and the result is an empty string, which parse then rejects.
std::string fixture(const std::string &name)
{
    std::ifstream file(std::string(HEMO_FIXTURES_DIR) + "/json/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The meaning page's data-block path: the lines one word contributes to a meaning text.
std::string meaning_lines(const JsonDocument &document, const std::string &word)
{
    std::string lines;
    // get_count gives 0 for a missing path, so an answer without ret_array or add_mean yields no
    // lines at all, as MissingPathsReadAsEmpty checks.
    const int readings = document.get_count("ret_array[0].add_mean");
    for (int k = 0; k < readings; ++k) {
        const std::string reading = "ret_array[0].add_mean[" + std::to_string(k) + "]";
        // The second argument true asks for JSON text, so a string pinyin comes out quoted: nǐ
        // becomes "nǐ" inside the brackets; the markers go through g to compare as GBK, while
        // "<br>" is ASCII.
        lines += g("【") + word + g("】【拼音】【") + document.get_text(reading + ".pinyin", true) + g("】") +
                 "<br>";
        const int definitions = document.get_count(reading + ".definition");
        // Definitions are appended in JSON form with no separator, so definitions A and B give
        // "A""B".
        for (int m = 0; m < definitions; ++m)
            lines += document.get_text(reading + ".definition[" + std::to_string(m) + "]", true);
        lines += "<br>";
    }
    return lines;
}

}  // namespace

// --- parse and to_text ---------------------------------------------------------------------

TEST(JsonDocumentParse, ANewDocumentIsAnEmptyObject)
{
    // A default document holds an empty object, not null, so setters can add members at once
    // without a parse or reset_as.
    const JsonDocument document;
    EXPECT_EQ(document.to_text(), "{}");
    EXPECT_EQ(document.type_of(), json_type::object);
}

TEST(JsonDocumentParse, EmptyTextGivesFalseAndAnUndefinedRoot)
{
    JsonDocument document;
    // Empty or whitespace-only text is no JSON value: the root becomes undefined, whose text is
    // empty, unlike the "null" text that other failed parses leave.
    EXPECT_FALSE(document.parse(""));
    EXPECT_EQ(document.to_text(), "");
    EXPECT_EQ(document.type_of(), json_type::nothing);
    EXPECT_FALSE(document.parse(" \r\n\t"));
    EXPECT_EQ(document.to_text(), "");
}

TEST(JsonDocumentParse, NullGivesFalse)
{
    JsonDocument document;
    // The literal null does parse, but a null root counts as failure; its type code is the same
    // nothing that undefined gives.
    EXPECT_FALSE(document.parse("null"));
    EXPECT_EQ(document.to_text(), "null");
    EXPECT_EQ(document.type_of(), json_type::nothing);
}

TEST(JsonDocumentParse, ObjectsArraysAndScalarsGiveTrue)
{
    JsonDocument document;
    // Surrounding white space is accepted and dropped from the output, and any non-null root,
    // including an empty array or a scalar such as 0 or false, makes parse return true.
    EXPECT_TRUE(document.parse(R"( {"a": [1, 2]} )"));
    EXPECT_EQ(document.to_text(), R"({"a":[1,2]})");
    EXPECT_TRUE(document.parse("[]"));
    EXPECT_EQ(document.type_of(), json_type::array);
    EXPECT_TRUE(document.parse("0"));
    EXPECT_TRUE(document.parse("false"));
    EXPECT_TRUE(document.parse(R"("text")"));
    EXPECT_EQ(document.type_of(), json_type::string);
}

// A script engine's parse would evaluate the text as source. Ours reads strict JSON and runs
// nothing; whatever is not JSON leaves the root null.
TEST(JsonDocumentParse, TextThatIsNotStrictJsonLeavesTheRootNull)
{
    // The cases cover unquoted and single-quoted names, a trailing comma, a comment, expressions,
    // non-finite words, an exponent that overflows a double, two values in a row and a raw line
    // break inside a string; each must fail and leave the root null.
    for (const char *text :
         {"{a:1}", "{'a':1}", "[1,]", "[1] // note", "1+2", "new Array(3)", "this.x=1",
          "(function(){return {}})()", "NaN", "Infinity", "1e999", "[1] [2]", "\"a\nb\""}) {
        JsonDocument document;
        EXPECT_FALSE(document.parse(text)) << text;
        EXPECT_EQ(document.to_text(), "null") << text;
    }
}

TEST(JsonDocumentParse, ValuesSetBeforeAParseAreGone)
{
    JsonDocument document;
    document.set_value("before", "x");
    // parse replaces the whole root rather than merging into it, so the member set before it is
    // gone afterwards.
    ASSERT_TRUE(document.parse(R"({"after":1})"));
    EXPECT_FALSE(document.exists("before"));
    EXPECT_EQ(document.to_text(), R"({"after":1})");
}

TEST(JsonDocumentParse, RepeatedMemberKeepsItsPlaceAndTheLastValue)
{
    // A repeated member keeps the position of its first occurrence and the value of its last: a=1,
    // b=2, a=3 gives a=3 followed by b=2.
    EXPECT_EQ(parsed(R"({"a":1,"b":2,"a":3})").to_text(), R"({"a":3,"b":2})");
}

TEST(JsonDocumentParse, NestingIsBounded)
{
    JsonDocument document;
    // The bound is 512 levels: 512 nested arrays parse and the root then has one element, 513
    // fail, and 100000 levels, closed or not, fail with a null root instead of exhausting the
    // stack.
    EXPECT_FALSE(document.parse(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_EQ(document.to_text(), "null");
    EXPECT_FALSE(document.parse(std::string(100000, '[')));
    EXPECT_FALSE(document.parse(std::string(513, '[') + std::string(513, ']')));
    EXPECT_TRUE(document.parse(std::string(512, '[') + std::string(512, ']')));
    EXPECT_EQ(document.get_count(), 1);
}

TEST(JsonDocumentParse, WritesCannotNestDeeperThanTheBound)
{
    JsonDocument document;
    // Stored under a, these 400 levels plus the root object stay within the bound, so the first
    // set_json succeeds.
    const std::string deep = std::string(400, '[') + std::string(400, ']');
    document.set_json("a", deep);
    EXPECT_EQ(document.type_of("a"), json_type::array);
    std::string path = "a";
    for (int i = 0; i < 200; ++i)
        path += "[0]";
    document.set_json(path, deep);  // 201 steps + 400 levels: too deep
    // The over-deep write was refused as a whole, leaving a exactly as it was.
    EXPECT_EQ(document.get_text("a", true), deep);
    document.append("[[1]]", path.substr(0, 50 * 3 + 1), true);  // 51 steps + 1 + 2 levels: fine
    // The shallower append does change a, which shows that the bound counts the path's steps
    // together with the depth of the value written there.
    EXPECT_NE(document.get_text("a", true), deep);
}

TEST(JsonDocumentParse, LargeObjectsParse)
{
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    JsonDocument document;
    // One hundred thousand members must parse and keep their written order, so k99999 is both
    // readable by name and the last of the listed names.
    ASSERT_TRUE(document.parse(text));
    EXPECT_EQ(document.get_number("k99999"), 99999);
    std::vector<std::string> names;
    EXPECT_EQ(document.member_names(names), 100000);
    EXPECT_EQ(names.back(), "k99999");
}

TEST(JsonDocumentParse, TextsAreGbk)
{
    JsonDocument document;
    ASSERT_TRUE(document.parse(g(R"({"拼音":"nǐ","词":"你好"})")));
    EXPECT_EQ(document.get_text(g("拼音")), g("nǐ"));
    EXPECT_EQ(document.get_text(g("词")), g("你好"));
    EXPECT_EQ(document.to_text(), g(R"({"拼音":"nǐ","词":"你好"})"));
}

// --- text forms -----------------------------------------------------------------------------

TEST(JsonDocumentText, StringifyEscapesAsThePartLists)
{
    // The input holds the short escapes together with control, format and separator characters;
    // the expected output shows that every one of them must come out written exactly as given, the
    // slash unescaped.
    const JsonDocument document =
        parsed(R"(["q\" b\\ s/ \b\t\n\f\r", "\u0000\u001f\u007f\u0085\u009f", "\u00ad\u0600\u0604\u070f",
                   "\u17b4\u17b5\u200c\u200f\u2028\u202f\u2060\u206f\ufeff\ufff0\uffff"])");
    EXPECT_EQ(document.to_text(), R"(["q\" b\\ s/ \b\t\n\f\r","\u0000\u001f\u007f\u0085\u009f",)"
                                  R"("\u00ad\u0600\u0604\u070f",)"
                                  R"("\u17b4\u17b5\u200c\u200f\u2028\u202f\u2060\u206f\ufeff\ufff0\uffff"])");
}

TEST(JsonDocumentText, CharactersOutsideGbkBecomeQuestionMarks)
{
    // A surrogate pair and a Thai letter have no GBK form and each becomes a single question mark,
    // while é is kept.
    const JsonDocument document = parsed(R"(["\ud83d\ude00", "\u0e01", "é"])");
    EXPECT_EQ(document.to_text(), g(R"(["?","?","é"])"));
}

TEST(JsonDocumentText, MembersInOrderWithoutWhiteSpace)
{
    JsonDocument document;
    // Members appear in the order they were set, not sorted, so b precedes a; the spaced JSON
    // given to set_json is stored as a value and written back compactly.
    document.set_number("b", 1);
    document.set_value("a", "x");
    document.set_json("c", R"( { "z" : [ true , null ] , "y" : {} } )");
    EXPECT_EQ(document.to_text(), R"({"b":1,"a":"x","c":{"z":[true,null],"y":{}}})");
}

TEST(JsonDocumentText, NumbersInJsonAreTheScriptsOwnTexts)
{
    // Number texts follow script number-to-text rules: 1.50 gives 1.5, 1e21 gives 1e+21, the
    // 21-digit integer keeps 17 significant digits padded with zeros, 0.000001 stays decimal while
    // 1e-7 switches to exponent form, -0 prints as 0 and 2E3 as 2000.
    const JsonDocument document =
        parsed("[100, 1.50, 0.1, 1e21, 123456789012345678901, 0.000001, 1e-7, -0, 2E3]");
    EXPECT_EQ(document.to_text(), "[100,1.5,0.1,1e+21,123456789012345680000,0.000001,1e-7,0,2000]");
    // The shortest text that reads back as the same double is used, so all 16 threes survive.
    EXPECT_EQ(parsed("[0.3333333333333333]").to_text(), "[0.3333333333333333]");
}

TEST(JsonDocumentText, NumbersReadAsTextUse13SignificantDigits)
{
    JsonDocument document = parsed(R"({"third":0.3333333333333333,"whole":42,"big":1e20,"small":1e-5})");
    // Read as plain text, a number is rounded to 13 significant digits in a %g-like form: one
    // third gives 0.3333333333333, 1e20 gives 1e+20 and 1e-5 gives 1e-05 with a two-digit
    // exponent; the JSON form keeps every digit.
    EXPECT_EQ(document.get_text("third"), "0.3333333333333");
    EXPECT_EQ(document.get_text("whole"), "42");
    EXPECT_EQ(document.get_text("big"), "1e+20");
    EXPECT_EQ(document.get_text("small"), "1e-05");
    EXPECT_EQ(document.get_text("third", true), "0.3333333333333333");
    EXPECT_EQ(document.get_element_text(0, "", false), "");  // an object has no member "0"
}

TEST(JsonDocumentText, OtherValuesReadAsText)
{
    const JsonDocument document =
        parsed(R"({"t":true,"f":false,"n":null,"a":[1,"x",null,[2,3]],"o":{"k":1}})");
    EXPECT_EQ(document.get_text("t"), "true");
    EXPECT_EQ(document.get_text("f"), "false");
    // null reads as empty plain text but as null in JSON form.
    EXPECT_EQ(document.get_text("n"), "");
    EXPECT_EQ(document.get_text("n", true), "null");
    // An array read as plain text joins its elements with commas, nulls becoming empty and nested
    // arrays flattened: [1,"x",null,[2,3]] gives 1,x,,2,3.
    EXPECT_EQ(document.get_text("a"), "1,x,,2,3");
    // An object read as plain text gives the fixed text [object Object]; only the JSON form shows
    // its members.
    EXPECT_EQ(document.get_text("o"), "[object Object]");
    EXPECT_EQ(document.get_text("o", true), R"({"k":1})");
}

// A backslash stored by set_value waits as U+2400 (which GBK cannot hold) until to_text.
TEST(JsonDocumentText, BackslashConventionOfSetValue)
{
    JsonDocument document;
    // The C++ literal holds x, one backslash, n, y; to_text writes the stored backslash back as
    // the backslash of an escape, so the JSON means x, a line break, y, as nlohmann's parser
    // confirms.
    document.set_value("a", "x\\ny");
    EXPECT_EQ(document.to_text(), R"({"a":"x\ny"})");
    EXPECT_EQ(nlohmann::json::parse(document.to_text())["a"], "x\ny");
    // Every other read converts the stored U+2400 to GBK, which cannot hold it, so it shows as a
    // question mark in plain and JSON forms alike.
    EXPECT_EQ(document.get_text("a"), "x?ny");
    EXPECT_EQ(document.get_text("a", true), "\"x?ny\"");
    EXPECT_EQ(document.get_json("a"), "\"x?ny\"");
}

TEST(JsonDocumentText, SetValueKeepsApostrophesQuotesAndLineBreaks)
{
    JsonDocument document;
    const std::string text = g("it's \"引号\"\r\nline");
    // Apostrophes, quotes and CR LF are stored as given; only to_text escapes the quotes and the
    // line break.
    document.set_value("a", text);
    EXPECT_EQ(document.get_text("a"), text);
    EXPECT_EQ(document.to_text(), g(R"({"a":"it's \"引号\"\r\nline"})"));
}

TEST(JsonDocumentText, GbkTrailByteThatLooksLikeABackslashIsNoBackslash)
{
    JsonDocument document;
    const std::string text = g("表");  // B1 ED, then a character whose second byte is 0x5C
    // 0x95 0x5C is one GBK character whose trail byte equals a backslash; set_value must read it
    // as part of the character, so no U+2400 is stored and both reads return the bytes unchanged.
    document.set_value("a", text + "\x95\x5C");
    EXPECT_EQ(document.get_text("a"), text + "\x95\x5C");
    EXPECT_EQ(document.to_text(), "{\"a\":\"" + text + "\x95\x5C\"}");
}

// --- reading by path -------------------------------------------------------------------------

TEST(JsonDocumentRead, DictionaryWorkedExampleOfPart24)
{
    // A minimal dictionary answer with one reading that has a pinyin and two definitions, which
    // meaning_lines must turn into one bracketed heading followed by the two quoted definitions.
    const JsonDocument document =
        parsed(R"({"ret_array":[{"add_mean":[{"pinyin":"nǐ","definition":["A","B"]}]}]})");
    EXPECT_EQ(document.get_count("ret_array[0].add_mean"), 1);
    EXPECT_EQ(document.get_text("ret_array[0].add_mean[0].pinyin", true), g("\"nǐ\""));
    EXPECT_EQ(document.get_count("ret_array[0].add_mean[0].definition"), 2);
    EXPECT_EQ(meaning_lines(document, g("你")), g("【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>"));
}

TEST(JsonDocumentRead, DictionaryAnswerWithTwoReadings)
{
    JsonDocument document;
    // The fixture is stored as UTF-8 and converted to GBK before parsing, so the document sees the
    // bytes an answer would bring.
    ASSERT_TRUE(document.parse(g(fixture("dictionary_hao.json"))));
    // Here pinyin is an array, so its JSON form lists both readings.
    EXPECT_EQ(document.get_text("ret_array[0].pinyin", true), g(R"(["hǎo","hào"])"));
    // Quotes and backslashes inside the fixture's string come back escaped again in the JSON form.
    EXPECT_EQ(document.get_text("ret_array[0].line_type", true), R"("\"quoted\" \\ back")");
    // Two readings give two headings, each followed by its definitions joined without separator;
    // full-width punctuation inside the definitions passes through unchanged.
    EXPECT_EQ(meaning_lines(document, g("好")),
              g("【好】【拼音】【\"hǎo\"】<br>"
                "\"优点多的；使人满意的。与“坏”相对：～人。\"\"友爱，和睦：友～。\""
                "\"用在动词前，表示使人满意的性质在哪方面：～看。\"<br>"
                "【好】【拼音】【\"hào\"】<br>"
                "\"喜爱，与“恶”（wù）相对：爱～。\"\"常常容易（发生事情）：～哭。\"<br>"));
}

TEST(JsonDocumentRead, MissingPathsReadAsEmpty)
{
    const JsonDocument document = parsed(R"({"ret_array":[{"x":1}]})");
    // A missing last member and an out-of-range index on the way both read as empty text and count
    // 0, never as an error, so meaning_lines yields nothing, even for an empty default document.
    EXPECT_EQ(document.get_text("ret_array[0].add_mean", true), "");
    EXPECT_EQ(document.get_text("ret_array[1].add_mean", true), "");
    EXPECT_EQ(document.get_count("ret_array[0].add_mean"), 0);
    EXPECT_EQ(document.get_count("ret_array[3].add_mean"), 0);
    EXPECT_EQ(meaning_lines(document, "x"), "");
    EXPECT_EQ(meaning_lines(JsonDocument(), "x"), "");
}

TEST(JsonDocumentRead, CountIsTheArrayLengthAndZeroForAnythingElse)
{
    const JsonDocument document =
        parsed(R"({"a":[1,2,3],"s":"abc","n":5,"z":null,"o":{"x":1},"l":{"length":"7"}})");
    EXPECT_EQ(document.get_count("a"), 3);
    // Strings, numbers, null, plain objects, missing paths and malformed paths all count 0; a
    // string's own length is not used here.
    for (const char *path : {"s", "n", "z", "o", "missing", "missing.deeper", "a..b", ""})
        EXPECT_EQ(document.get_count(path), 0) << path;
    EXPECT_EQ(document.get_count("l"), 7);  // the script reads c.length of any object
    // On an array root, a path may begin with an index in brackets and no name.
    EXPECT_EQ(parsed("[[1,2],3]").get_count("[0]"), 2);
}

TEST(JsonDocumentRead, TypeCodes)
{
    const JsonDocument document =
        parsed(R"({"b":true,"n":1.5,"o":{},"a":[],"s":"","z":null,"deep":{"x":1}})");
    // A null member and a missing last member both give nothing, while other means the path could
    // not be followed at all: through a missing member, through null, or text that is no path.
    EXPECT_EQ(document.type_of("b"), json_type::boolean);
    EXPECT_EQ(document.type_of("n"), json_type::number);
    EXPECT_EQ(document.type_of("o"), json_type::object);
    EXPECT_EQ(document.type_of("a"), json_type::array);
    EXPECT_EQ(document.type_of("s"), json_type::string);
    EXPECT_EQ(document.type_of("z"), json_type::nothing);
    EXPECT_EQ(document.type_of("missing"), json_type::nothing);   // missing last member
    EXPECT_EQ(document.type_of("missing.x"), json_type::other);   // through a missing member
    EXPECT_EQ(document.type_of("z.x"), json_type::other);         // through null
    EXPECT_EQ(document.type_of("deep.x.y"), json_type::nothing);  // a number has no members
    // length is readable on an array and reports a number.
    EXPECT_EQ(document.type_of("a.length"), json_type::number);
    EXPECT_EQ(document.type_of("a b"), json_type::other);  // not a path
    EXPECT_EQ(document.type_of(), json_type::object);
    EXPECT_EQ(parsed("[1]").type_of(), json_type::array);
    EXPECT_EQ(parsed("[1]").type_of("[0]"), json_type::other);  // "R." P: no dot before "["
    EXPECT_EQ(parsed(R"("x")").type_of(), json_type::string);
}

TEST(JsonDocumentRead, ExistsAndNumbers)
{
    // exists is false for null as well as for anything missing.
    const JsonDocument document = parsed(R"({"n":2.5,"s":" 12 ","t":true,"x":"abc","z":null,"a":[1,2]})");
    EXPECT_TRUE(document.exists("n"));
    EXPECT_TRUE(document.exists("x"));
    EXPECT_FALSE(document.exists("z"));
    EXPECT_FALSE(document.exists("missing"));
    EXPECT_FALSE(document.exists("missing.deeper"));
    EXPECT_FALSE(document.exists(""));
    EXPECT_EQ(document.get_number("n"), 2.5);
    // get_number converts as a script would: " 12 " gives 12 once trimmed, true gives 1, a
    // non-numeric string gives 0, and length works on arrays and on strings.
    EXPECT_EQ(document.get_number("s"), 12);
    EXPECT_EQ(document.get_number("t"), 1);
    EXPECT_EQ(document.get_number("x"), 0);
    EXPECT_EQ(document.get_number("missing.deeper"), 0);
    EXPECT_EQ(document.get_number("a.length"), 2);
    EXPECT_EQ(document.get_number("x.length"), 3);
    // Indexing a string gives one character: x[1] of "abc" is b.
    EXPECT_EQ(document.get_text("x[1]"), "b");
}

TEST(JsonDocumentRead, PathSyntax)
{
    const JsonDocument document = parsed(R"({"a":{"b c":{"d":[10,{"e'\"":"hit"}]}},"拼音":{"声调":3}})");
    EXPECT_EQ(document.get_text(R"(a["b c"].d[1]["e'\""])"), "hit");
    EXPECT_EQ(document.get_text(R"(a['b c']['d'][1]['e\'"'])"), "hit");
    EXPECT_EQ(document.get_text(R"(a["b\x20c"].d["1"]["e\u0027\""])"), "hit");
    // White space around every token is ignored; index 0 of d is 10.
    EXPECT_EQ(document.get_text(" a [ 'b c' ] . d [ 0 ] "), "10");
    // GBK names work both dotted and bracketed.
    EXPECT_EQ(document.get_text(g("拼音.声调")), "3");
    EXPECT_EQ(document.get_text(g("拼音['声调']")), "3");
    // Each malformed path, such as a stray dot, an empty, unclosed or extra bracket, a leading
    // zero, a bare word as index, an operator, a name that starts with a digit, a raw line break
    // in a quoted name or trailing text, reads as empty instead of matching part of the document.
    for (const char *bad : {"a.", ".a", "a..b", "a[", "a[0", "a[]", "a[01]", "a[x]", "a['b c]", "a;b", "a+1",
                            "1a", "a['b\nc']", "a[0]]", "a[0]x"})
        EXPECT_EQ(document.get_text(bad, true), "") << bad;
    EXPECT_EQ(document.get_text("", true), "");  // get_text has no empty path
}

TEST(JsonDocumentRead, JoinerFirstCharacter)
{
    const JsonDocument document = parsed(R"([{"x":1},{"x":[5,6]}])");
    // get_text, get_count, member_names and get_object accept a path that starts with a bracket on
    // an array root.
    EXPECT_EQ(document.get_text("[1].x", true), "[5,6]");
    EXPECT_EQ(document.get_count("[1].x"), 2);
    std::vector<std::string> names;
    EXPECT_EQ(document.member_names(names, "[0]"), 1);
    EXPECT_EQ(document.get_object("[1]").to_text(), R"({"x":[5,6]})");
    // The always-dot operations write "R." P, which is no expression before "[".
    EXPECT_EQ(document.get_json("[1].x"), "");
    // The same kind of path through these other operations gives each one's empty result: empty
    // JSON, 0, false and empty text.
    EXPECT_EQ(document.get_number("[0].x"), 0);
    EXPECT_FALSE(document.exists("[0]"));
    EXPECT_EQ(document.get_element_text(0, "[1].x"), "");
    // With an empty path, get_element_text indexes the root itself: element 1 is an object, so
    // plain text gives [object Object] and the JSON form gives its members.
    EXPECT_EQ(document.get_element_text(1, ""), "[object Object]");
    EXPECT_EQ(document.get_element_text(1, "", true), R"({"x":[5,6]})");
}

TEST(JsonDocumentRead, MemberNames)
{
    const JsonDocument document = parsed(R"({"b":1,"a":{"z":0,"y":0},"list":["p","q","r"],"":2})");
    // member_names empties the vector before filling it, so the stale "old" never survives, and
    // returns how many names it wrote.
    std::vector<std::string> names = {"old"};
    EXPECT_EQ(document.member_names(names), 4);
    // The empty name is a member like any other and keeps its place in order.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "list", ""}));
    EXPECT_EQ(document.member_names(names, "a"), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(document.member_names(names, "list"), 3);
    // An array lists its indices as names.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2"}));
    // A number has no members, and a path through a missing member gives 0 too; both leave the
    // vector empty.
    EXPECT_EQ(document.member_names(names, "b"), 0);
    EXPECT_TRUE(names.empty());
    names = {"old"};
    EXPECT_EQ(document.member_names(names, "missing.x"), 0);
    EXPECT_TRUE(names.empty());
    // Nothing of our own ever appears (a json2 script engine had toJSONString and parseJSON), and
    // every name of the document does, whole, even one holding a comma.
    EXPECT_EQ(JsonDocument().member_names(names), 0);
    EXPECT_EQ(parsed(R"({"toJSONString":1,"a,b":2})").member_names(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"toJSONString", "a,b"}));
}

TEST(JsonDocumentRead, ElementsAndObjects)
{
    const JsonDocument document = parsed(R"({"list":[1.25,"two",{"k":[3]}]})");
    // Elements read like members: a number as 1.25, a string plain or, with true, quoted.
    EXPECT_EQ(document.get_element_text(0, "list"), "1.25");
    EXPECT_EQ(document.get_element_text(1, "list"), "two");
    EXPECT_EQ(document.get_element_text(1, "list", true), "\"two\"");
    // An index past the end or a negative one gives empty text.
    EXPECT_EQ(document.get_element_text(5, "list", true), "");
    EXPECT_EQ(document.get_element_text(-1, "list", true), "");
    // get_element_object returns a document of its own on which paths work as usual.
    EXPECT_EQ(document.get_element_object(2, "list").to_text(), R"({"k":[3]})");
    EXPECT_EQ(document.get_element_object(2, "list").get_count("k"), 1);
    // An index past the end, like get_object on a missing path, gives a document whose root is
    // undefined: empty text and type nothing.
    EXPECT_EQ(document.get_element_object(9, "list").to_text(), "");
    EXPECT_EQ(document.get_object("missing").to_text(), "");
    EXPECT_EQ(document.get_object("missing").type_of(), json_type::nothing);
}

// --- changing the document ------------------------------------------------------------------

TEST(JsonDocumentWrite, CopiesShareTheDocumentGetObjectDoesNot)
{
    JsonDocument original = parsed(R"({"a":{"b":1}})");
    // Copying shares the underlying document, so the member written through copy is seen through
    // original.
    JsonDocument copy = original;
    copy.set_number("c", 2);
    EXPECT_EQ(original.get_number("c"), 2);

    // get_object copies the member out, so a write to part leaves original's a.b at 1.
    JsonDocument part = original.get_object("a");
    part.set_number("b", 5);
    EXPECT_EQ(original.get_number("a.b"), 1);

    // parse gives copy a new document of its own instead of overwriting the shared one, so
    // original stays an object.
    copy.parse("[]");  // a fresh document for the copy alone
    EXPECT_EQ(original.type_of(), json_type::object);
    EXPECT_EQ(copy.type_of(), json_type::array);
}

TEST(JsonDocumentWrite, ObjectsOutliveTheirSource)
{
    JsonDocument part;
    {
        const JsonDocument source = parsed(R"({"a":{"b":[1,2]}})");
        // The object taken from source holds its own data, so it stays readable after source is
        // destroyed.
        part = source.get_object("a");
    }
    EXPECT_EQ(part.to_text(), R"({"b":[1,2]})");
}

TEST(JsonDocumentWrite, SetValueAndSetJson)
{
    JsonDocument document;
    // With true, set_value reads the text as JSON and an empty text gives an empty object, while
    // set_json with an empty text stores undefined.
    document.set_value("a", "[1]", true);
    document.set_value("o", "", true);
    document.set_json("n", "12.5");
    document.set_json("u", "");  // undefined: left out of the JSON
    // Writes through a missing member or with an empty path change nothing.
    document.set_value("missing.x", "v");
    document.set_json("missing.x", "1");
    document.set_value("", "v");
    document.set_json("", "1");
    EXPECT_EQ(document.to_text(), R"({"a":[1],"o":{},"n":12.5})");
    EXPECT_EQ(document.type_of("u"), json_type::nothing);
    std::vector<std::string> names;
    EXPECT_EQ(document.member_names(names), 4);  // an undefined member is still a member
}

// The JSON forms of the setters take strict JSON, never script.
TEST(JsonDocumentWrite, ScriptExpressionsAreNotEvaluated)
{
    JsonDocument document;
    // None of these texts is strict JSON, so every write is refused and the document stays {}; the
    // same expression given as a quoted JSON string is stored as a string.
    document.set_json("a", "1+1");
    document.set_value("b", "new Array()", true);
    document.set_value("c", "'quoted'", true);
    document.set_root_element(0, "Math.PI", true);
    document.set_root("alert(1)", true);
    document.append("this", "d", true);
    EXPECT_EQ(document.to_text(), "{}");
    document.set_json("e", R"("1+1")");
    EXPECT_EQ(document.get_text("e"), "1+1");
}

TEST(JsonDocumentWrite, JoinerEvaluation)
{
    JsonDocument document = parsed(R"([{"x":1},{"x":2}])");
    document.set_value("[1]", "v");  // "[1]" alone is an array literal whose text is "1": R P
    EXPECT_EQ(document.get_text("[1]"), "v");
    document.set_value("[0].x", "w");  // "[0].x" alone is undefined: "R." P, not an expression
    EXPECT_EQ(document.get_number("[0].x"), 0);
    // The write at [0].x was dropped: get_number through the leading bracket gives 0, while
    // get_text still finds the old 1.
    EXPECT_EQ(document.get_text("[0].x"), "1");
    document.set_value(R"([""])", "w");  // the literal [""] reads as empty text
    // Only element 1 has changed, from the object to "v".
    EXPECT_EQ(document.to_text(), R"([{"x":1},"v"])");
    document.remove_member("[0]");
    // Removing an array member leaves a null hole, so the count stays 2.
    EXPECT_EQ(document.to_text(), R"([null,"v"])");
    EXPECT_EQ(document.get_count(), 2);

    JsonDocument object;
    // Once ret_array is an array, an indexed path writes element 0 even though the array was
    // empty.
    object.set_value("ret_array", "[]", true);
    object.set_value("ret_array[0]", "first");
    EXPECT_EQ(object.to_text(), R"({"ret_array":["first"]})");
}

TEST(JsonDocumentWrite, SetNumberCutsTo13Digits)
{
    JsonDocument document;
    // set_number rounds to 13 significant digits before storing: one third becomes 0.3333333333333
    // and 12345678901234567 becomes 12345678901230000; infinity and NaN are not stored at all.
    document.set_number("third", 1.0 / 3);
    document.set_number("big", 12345678901234567.0);
    document.set_number("bad", std::numeric_limits<double>::infinity());
    document.set_number("nan", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(document.to_text(), R"({"third":0.3333333333333,"big":12345678901230000})");
    EXPECT_EQ(document.get_number("third"), 0.3333333333333);
}

TEST(JsonDocumentWrite, ArraysGrowWithHoles)
{
    JsonDocument document;
    // Writing index 2 of an empty array fills indices 0 and 1 with holes that print as null but
    // read as empty JSON text; length stays readable as a number.
    document.reset_as(json_type::array);
    document.set_root_element(2, "x");
    EXPECT_EQ(document.to_text(), R"([null,null,"x"])");
    EXPECT_EQ(document.type_of("length"), json_type::number);
    std::vector<std::string> names;
    EXPECT_EQ(document.member_names(names), 1);  // holes are not members
    EXPECT_EQ(document.get_text("[0]", true), "");
    document.set_root_element(1000000, "far");  // beyond the bound: ignored
    EXPECT_EQ(document.get_count(), 3);
}

TEST(JsonDocumentWrite, AppendMakesArrays)
{
    JsonDocument document = parsed(R"({"s":"text","a":[1]})");
    // append turns a member that is no array into a one-element array holding the new value,
    // dropping the old string, and creates a missing member as a new array.
    document.append("x", "s");
    document.append("2", "a", true);
    document.append("{\"k\":true}", "a", true);
    document.append("new", "fresh");
    document.append(R"(it\'s\tok\u4e2d)", "a");
    EXPECT_EQ(document.to_text(), g(R"({"s":["x"],"a":[1,2,{"k":true},"it's\tok中"],"fresh":["new"]})"));
    document.append("it's", "a");  // an apostrophe ends the literal: nothing happens
    // A raw line break, an unfinished JSON text and a path through a missing member are refused as
    // well, so a still has its four elements.
    document.append("a\nb", "a");
    document.append("[1,", "a", true);
    document.append("x", "missing.deeper");
    EXPECT_EQ(document.get_count("a"), 4);
    document.append("", "n", true);  // "M.push()": an empty array, nothing pushed
    EXPECT_EQ(document.get_text("n", true), "[]");
    document.append("y");  // the root is not an array: it becomes one
    EXPECT_EQ(document.to_text(), R"(["y"])");
}

TEST(JsonDocumentWrite, RootOperations)
{
    JsonDocument document;
    // Without the flag set_root stores the text as a string root; with it, the JSON text replaces
    // the root.
    document.set_root("plain");
    EXPECT_EQ(document.to_text(), R"("plain")");
    document.set_root(R"({"a":[1,2,3]})", true);
    EXPECT_EQ(document.get_count("a"), 3);
    document.set_root("", true);  // "R=" is no statement
    // An unescaped apostrophe in plain text is refused, so the object from the JSON root stays in
    // place.
    document.set_root("it's");
    EXPECT_EQ(document.get_count("a"), 3);
    // reset_as acts only on array, giving [], and nothing, giving {}; any other code leaves the
    // root alone.
    document.reset_as(json_type::array);
    EXPECT_EQ(document.to_text(), "[]");
    document.reset_as(json_type::nothing);
    EXPECT_EQ(document.to_text(), "{}");
    document.reset_as(json_type::array);
    document.reset_as(json_type::string);  // other codes: nothing
    EXPECT_EQ(document.to_text(), "[]");
    // set_root_element writes plain text, or JSON when flagged, filling indices 0 to 2.
    document.set_root_element(0, "a");
    document.set_root_element(1, "2", true);
    document.set_root_element(2, "\"c\"", true);
    EXPECT_EQ(document.to_text(), R"(["a",2,"c"])");
    // A negative index and one past the end remove nothing; a valid index removes the element and
    // shifts later ones down.
    document.remove_root_element(-1);
    document.remove_root_element(7);
    EXPECT_EQ(document.to_text(), R"(["a",2])");
    document.remove_root_element(0);
    EXPECT_EQ(document.to_text(), "[2]");
    document.clear();
    EXPECT_EQ(document.to_text(), "{}");
    document.set_root_element(3, "v");  // an object takes member "3"
    EXPECT_EQ(document.to_text(), R"({"3":"v"})");
}

TEST(JsonDocumentWrite, RemoveElementAndMember)
{
    JsonDocument document = parsed(R"({"a":{"list":[0,1,2,3]},"b":1,"c":2})");
    // remove_element takes a path ending in an index and cuts that element out, shifting the rest:
    // [0,1,2,3] without index 1 gives [0,2,3].
    document.remove_element("a.list[1]");
    EXPECT_EQ(document.get_text("a.list", true), "[0,2,3]");
    document.remove_element("a.list[x]");  // not a number: counts as 0
    EXPECT_EQ(document.get_text("a.list", true), "[2,3]");
    // An index past the end, a bracket with no member before it and a path with no index at all
    // remove nothing.
    document.remove_element("a.list[9]");
    document.remove_element("[0]");
    document.remove_element("a.list");
    EXPECT_EQ(document.get_text("a.list", true), "[2,3]");
    // remove_member deletes an object member outright but leaves a null hole in an array; missing
    // paths are ignored.
    document.remove_member("b");
    document.remove_member("missing");
    document.remove_member("missing.deeper");
    document.remove_member("a.list[0]");
    EXPECT_EQ(document.to_text(), R"({"a":{"list":[null,3]},"c":2})");
}

TEST(JsonDocumentWrite, WritesIntoPrimitivesAreIgnored)
{
    JsonDocument document = parsed(R"({"s":"abc","n":1,"z":null})");
    // Writes that would add members to a string, a number or null, or replace a string's length,
    // are all ignored.
    document.set_value("s.x", "v");
    document.set_number("n.x", 2);
    document.set_value("z.x", "v");
    document.set_value("s.length", "v");
    document.remove_member("s.length");
    document.append("v", "s.length");
    EXPECT_EQ(document.to_text(), R"({"s":"abc","n":1,"z":null})");
}

TEST(JsonDocumentWrite, ResetEngineDetachesCopies)
{
    JsonDocument document = parsed("[1]");
    JsonDocument copy = document;
    // reset_engine gives only this copy a fresh empty-object document; the shared one keeps its
    // root.
    copy.reset_engine();
    EXPECT_EQ(copy.to_text(), "{}");
    EXPECT_EQ(document.to_text(), "[1]");
}

// --- bad input ------------------------------------------------------------------------------

TEST(JsonDocumentRobustness, BadInputGivesEmptyResults)
{
    JsonDocument document = parsed(R"({"a":[1]})");
    // The junk mixes high and control bytes, quote and escape characters and 100000 open brackets;
    // used as a path, every write must change nothing and every read give empty text, type other
    // and count 0.
    const std::string junk = std::string("\x81\xFF\x00\\'\"[", 7) + std::string(100000, '[') + "\xFE";
    document.set_value(junk, junk);
    document.set_json(junk, junk);
    document.append(junk, junk, true);
    document.remove_element(junk);
    document.remove_member(junk);
    EXPECT_EQ(document.get_text(junk), "");
    EXPECT_EQ(document.type_of(junk), json_type::other);
    EXPECT_EQ(document.get_count(junk), 0);
    // A path of 100001 steps must neither exhaust the stack nor write anything.
    std::string long_path = "a";
    for (int i = 0; i < 100000; ++i)
        long_path += ".a";
    EXPECT_EQ(document.type_of(long_path), json_type::other);
    document.set_value(long_path, "x");
    EXPECT_EQ(document.to_text(), R"({"a":[1]})");
    // As a plain value the same junk is accepted and stored as a string.
    document.set_value("a", junk);
    EXPECT_EQ(document.type_of("a"), json_type::string);
}
