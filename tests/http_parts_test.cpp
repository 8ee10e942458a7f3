/*
 * Checks the HTTP helpers one at a time. A request header block is built from caller lines,
 * cookies and default lines, then normalised and split into transfer lines. Cookie texts are
 * merged, and response status, Set-Cookie and Location lines are read. Bodies are re-encoded by
 * their meta charset, URLs are split, and verb and failure texts are looked up. Most tests run a
 * table of rows and stream each row's label after its check, so a failure names the row, while the
 * expected texts spell out every separator so a change of order or line ending shows.
 */
#include "net/http_cookies.h"
#include "net/http_headers.h"
#include "net/http_messages.h"
#include "net/http_response.h"
#include "net/http_transfer.h"
#include "net/http_url.h"
#include "support/text/codec.h"

#include "common/gbk.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::gbk;

// Default lines the header block adds when the caller sends none of its own, each without a
// trailing break; expected blocks join them with CRLF.
const std::string ua = "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
const std::string accept = "Accept: text/html, application/xhtml+xml, */*";
// Two lines already joined by CRLF, so this one string stands for both, in order, inside expected
// blocks.
const std::string rest = "Accept-Encoding: gbk, GB2312\r\nAccept-Language: zh-cn";
const std::string cache = "Cache-Control: no-cache";
// Appears in expected output only for rows whose options are {1, true, true}, placed after the
// rest lines and before cache control.
const std::string form = "Content-Type: application/x-www-form-urlencoded";

}  // namespace

TEST(HttpHeaderBlock, DefaultsProbesKeepAliveAndCookies)
{
    // One row: the caller's extra header text, the cookie text, the options and the exact block
    // expected back.
    struct Case {
        const char *what;
        std::string extra;
        std::string cookies;
        HeaderBlockOptions options;
        std::string expected;
    };
    // The block with no caller lines: the defaults in fixed order, CRLF between them and no
    // trailing break.
    const std::string defaults = ua + "\r\n" + accept + "\r\n" + rest + "\r\n" + cache;
    // A caller line whose name matches a default with ': ' after it replaces that default and
    // comes back capitalised, while 'User-Agent:x' with no space keeps the default; the
    // Content-Type match needs no space. A keep-alive Connection line is dropped when other lines
    // follow it but kept when it ends the block. A cookie text becomes a Cookie line with a break
    // before it, unless it already reads as a header or the caller sent its own cookie line.
    // Without the third option, names stay as written and a blank line precedes Cookie.
    const Case cases[] = {
        {"defaults only", "", "", {}, defaults},
        {"POST adds the form type", "", "", {1, true, true}, ua + "\r\n" + accept + "\r\n" + rest + "\r\n" + form + "\r\n" + cache},
        {"a probe with ': ' suppresses", "user-agent: x", "", {}, "User-Agent: x\r\n" + accept + "\r\n" + rest + "\r\n" + cache},
        {"no space, no suppression", "User-Agent:x", "", {}, "User-Agent:x\r\n" + defaults},
        {"Content-Type probe has no space", "content-type:x", "", {1, true, true},
         "Content-Type:x\r\n" + ua + "\r\n" + accept + "\r\n" + rest + "\r\n" + cache},
        {"keep-alive followed by a line is dropped", "Connection: keep-alive", "", {}, defaults},
        {"keep-alive ending the block stays", "X-A: 1\r\nConnection: keep-alive", "", {0, false, true},
         "X-A: 1\r\nConnection: keep-alive"},
        {"other Connection values stay", "Connection: close", "", {0, false, true}, "Connection: close"},
        {"cookie line", "", "a=1", {0, false, true}, "\r\nCookie: a=1\r\n"},
        {"cookies already a header", "X: 1", "cookie: a=1", {0, false, true}, "X: 1\r\ncookie: a=1\r\n"},
        {"the caller's Cookie wins", "cookie: z=9", "a=1", {0, false, true}, "Cookie: z=9"},
        {"unnormalised block keeps its break", "x-a: 1", "a=1", {0, false, false}, "x-a: 1\r\n\r\nCookie: a=1\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(build_header_block(c.extra, c.cookies, c.options), c.expected) << c.what;
}

TEST(HttpHeaderBlock, NormalizeCapitalizeAndValue)
{
    // Each hyphen-separated part of a name gets an upper-case first letter while the rest is left
    // alone, so COOKIE stays as is. A line with no colon is dropped, everything after the first
    // colon is kept, and the final break is removed.
    EXPECT_EQ(normalize_header_block("content-type: x\r\nCOOKIE: a\r\nno colon\r\nx-my-header:v: w\r\n"),
              "Content-Type: x\r\nCOOKIE: a\r\nX-My-Header:v: w");
    EXPECT_EQ(normalize_header_block(""), "");
    EXPECT_EQ(capitalize_first("accept"), "Accept");
    // A leading GBK character is not an ASCII letter, so the text comes back unchanged.
    EXPECT_EQ(capitalize_first(gbk("字a")), gbk("字a"));
    EXPECT_EQ(capitalize_first(""), "");
    // The first matching line wins, the name match is case-sensitive and needs only a prefix, and
    // the value is the text after the last ': ' on that line, so 'X: a: b' gives 'b'.
    EXPECT_EQ(header_value("A: 1\r\nConnection: keep-alive\r\nConnection: close", "Connection"), "keep-alive");
    EXPECT_EQ(header_value("X: a: b", "X"), "b");
    EXPECT_EQ(header_value("x: a", "X"), "");
    EXPECT_EQ(header_value("X-Long: a", "X"), "a");  // a prefix of the name is enough
}

TEST(HttpHeaderBlock, TransferLinesSendEmptyValuesAndSkipNonHeaders)
{
    // Blank lines, lines with no colon and lines with an empty name are skipped. An empty value is
    // sent as 'name;', and a value keeps its extra leading space.
    const std::vector<std::string> expected = {"A: 1", "B;", "C:  x"};
    EXPECT_EQ(transfer_header_lines("A: 1\r\n\r\nB: \r\nno colon\r\n: nameless\r\nC:  x\r\n"), expected);
}

// A cookie text with a lone line break must not smuggle a header of its own into the request.
TEST(HttpHeaderBlock, ALoneLineBreakInsideALineSendsNoHeader)
{
    // Each lone break character is tried on its own inside the cookie text.
    for (const std::string_view cookies : {"a=1\nX-Injected: 1", "a=1\rX-Injected: 1"}) {
        const std::string block = build_header_block("Accept: */*", cookies, HeaderBlockOptions{});
        const std::vector<std::string> lines = transfer_header_lines(block);
        // At least one line must remain, and no transfer line may hold a CR or an LF.
        EXPECT_FALSE(lines.empty());
        for (const std::string &line : lines)
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

TEST(HttpCookies, MergeReplacesDeletesAndDropsRepeats)
{
    std::string sent = "a=1; c=3";
    std::string received = "b=2; a=deleted";
    // Received cookies come first, then sent cookies whose names were not received. A received
    // value of 'deleted' removes the name altogether, so a=1 goes and b=2, c=3 remain. The merged
    // text is also written back into sent.
    EXPECT_EQ(merge_cookie_texts(sent, received), "b=2; c=3");
    EXPECT_EQ(sent, "b=2; c=3");

    sent = " x=1; ";
    received = "y=2; y=2;";
    // A repeated received name appears once in the result, and empty pieces from stray spaces and
    // separators are dropped. Yet received is rewritten to end in '; ', and sent becomes that text
    // followed by x=1, with the repeats kept.
    EXPECT_EQ(merge_cookie_texts(sent, received), "y=2; x=1");
    EXPECT_EQ(sent, "y=2; y=2; x=1");
    EXPECT_EQ(received, "y=2; y=2; ");

    sent = "a=1";
    received = "a=deleted";
    // When the only cookie is deleted the result is empty, not a lone separator.
    EXPECT_EQ(merge_cookie_texts(sent, received), "");

    // The name is the trimmed text before the first '='; with no '=' the whole text is the name.
    EXPECT_EQ(cookie_name(" a =1=2"), "a");
    EXPECT_EQ(cookie_name("flag"), "flag");
}

TEST(HttpResponse, StatusCookiesAndLocation)
{
    // Only the exact-case Set-Cookie name adds a cookie, so the lower-case line is ignored, while
    // LOCATION is found in any case. Each cookie keeps its text before ';', trimmed, and a
    // Set-Cookie inside another header's value adds nothing.
    const std::string headers = "HTTP/1.1 302 Found\r\nSet-Cookie: b=2; path=/\r\nSet-Cookie:  z=9 \r\n"
                                "set-cookie: q=1\r\nLOCATION: /next\r\nX: Set-Cookie: w=0;\r\n\r\n";
    // The status text is whatever follows the protocol word on the first line, with or without a
    // break after it.
    EXPECT_EQ(status_text_of(headers), "302 Found");
    EXPECT_EQ(status_text_of("HTTP/1.1 200 OK"), "200 OK");
    std::string cookies = "k=0; ";
    std::string location = "old";
    read_response_headers(headers, cookies, location);
    // New cookies are appended after the caller's trailing '; ' without doubling the separator.
    EXPECT_EQ(cookies, "k=0; b=2; z=9");
    EXPECT_EQ(location, "/next");

    cookies.clear();
    // A response with no cookies and no Location leaves location holding the previous call's
    // /next.
    read_response_headers("HTTP/1.1 200 OK\r\n\r\n", cookies, location);
    EXPECT_EQ(cookies, "");
    EXPECT_EQ(location, "/next");
}

TEST(HttpResponse, BodyTextFollowsTheMetaCharset)
{
    const std::string word_utf8 = "\xE5\xAD\x97";  // 字
    const std::string word_gbk = gbk("字");
    const std::string meta_utf8 = "<meta charset=\"utf-8\">";
    // The charset is looked for only in the first 1024 bytes, so this padding pushes the meta tag
    // out of reach and the body stays raw.
    const std::string padding(1024, ' ');
    struct Case {
        const char *what;
        std::string body;
        std::string expected;
    };
    // Decoded pages come back as GBK: utf-8 and big5 bodies are converted. A page naming
    // lower-case gbk or gb2312, an unknown charset or no charset comes back byte for byte. A
    // leading UTF-8 byte-order mark is removed, and the text stops at the first zero byte, whether
    // or not the page was decoded.
    const Case cases[] = {
        {"utf-8 named", meta_utf8 + word_utf8, meta_utf8 + word_gbk},
        {"http-equiv form", "<META http-equiv=Content-Type content='text/html; charset=UTF-8'>" + word_utf8,
         "<META http-equiv=Content-Type content='text/html; charset=UTF-8'>" + word_gbk},
        {"no meta: raw bytes", "<p>" + word_utf8, "<p>" + word_utf8},
        {"meta beyond 1024 bytes", padding + meta_utf8 + word_utf8, padding + meta_utf8 + word_utf8},
        {"gbk named: raw", "<meta charset=gbk>" + word_utf8, "<meta charset=gbk>" + word_utf8},
        {"gb2312 named: raw", "<meta charset=gb2312>" + word_utf8, "<meta charset=gb2312>" + word_utf8},
        {"GBK in capitals is decoded", "<meta charset=GBK>" + word_gbk, "<meta charset=GBK>" + word_gbk},
        {"unknown charset: raw", "<meta charset=x-none>" + word_utf8, "<meta charset=x-none>" + word_utf8},
        {"big5 decoded", "<meta charset=big5>\xA6\x72", "<meta charset=big5>" + word_gbk},
        {"byte-order mark dropped", "\xEF\xBB\xBF<html>" + meta_utf8 + word_utf8, "<html>" + meta_utf8 + word_gbk},
        {"zero byte ends the text", std::string("ab\0cd", 5), "ab"},
        {"zero byte after a decoded page", meta_utf8 + word_utf8 + std::string(1, '\0') + "x", meta_utf8 + word_gbk},
    };
    for (const Case &c : cases)
        EXPECT_EQ(response_text(c.body), c.expected) << c.what;
    // The attribute name is found in any case, and the quotes are stripped from its value.
    EXPECT_EQ(page_charset("<html><META name=x CHARSET=\"iso-8859-1\">"), "iso-8859-1");
}

TEST(HttpUrl, SplitsSchemeHostPortAndPath)
{
    struct Case {
        const char *url;
        bool ok;
        std::string transfer_url;
        std::string path;
        bool secure;
    };
    // In every passing row transfer_url names a port, 443 for https and 80 for http when none is
    // given, and adds '/' for an empty path. It lower-cases the scheme but not the host, drops
    // user info and the fragment while keeping an empty '?', and keeps IPv6 brackets. Other
    // schemes, a missing scheme, empty text and a missing host give no value.
    const Case cases[] = {
        {"https://example.com/a/b?x=1", true, "https://example.com:443/a/b?x=1", "/a/b?x=1", true},
        {"http://example.com", true, "http://example.com:80/", "/", false},
        {"HTTP://u:p@Example.com:8080/p?#frag", true, "http://Example.com:8080/p?", "/p?", false},
        {"http://[::1]:81/x", true, "http://[::1]:81/x", "/x", false},
        {"ftp://example.com/", false, "", "", false},
        {"example.com/a", false, "", "", false},
        {"", false, "", "", false},
        {"http://", false, "", "", false},
    };
    for (const Case &c : cases) {
        const auto parts = split_url(c.url);
        // ASSERT ends the test on a row whose success differs, since the member checks below need
        // a value.
        ASSERT_EQ(parts.has_value(), c.ok) << c.url;
        if (!parts)
            continue;
        EXPECT_EQ(parts->transfer_url(), c.transfer_url) << c.url;
        EXPECT_EQ(parts->request_path, c.path) << c.url;
        EXPECT_EQ(parts->secure, c.secure) << c.url;
    }
}

TEST(HttpMessages, VerbsAndMessageTexts)
{
    // Code 0 is GET and 7 is CONNECT; 8 and -1, beyond those ends, fall back to GET.
    EXPECT_EQ(http_verb(0), "GET");
    EXPECT_EQ(http_verb(7), "CONNECT");
    EXPECT_EQ(http_verb(8), "GET");
    EXPECT_EQ(http_verb(-1), "GET");
    // Failure messages are GBK text, and the cancelled code has an empty message.
    EXPECT_EQ(http_failure_message(HttpFailure::send), gbk("711 发送请求失败!"));
    EXPECT_EQ(http_failure_message(HttpFailure::certificate), gbk("忽略错误/证书错误  失败！"));
    EXPECT_EQ(http_failure_message(HttpFailure::cancelled), "");
}
