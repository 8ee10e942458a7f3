/*
 * Picks apart a raw response: the status text after the protocol prefix, the cookies and redirect
 * target from its header lines, and the body turned into GBK text by the charset its meta tag
 * names.
 */
#include "net/http_response.h"

#include "net/text_utils.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"
#include "support/text/regex_object.h"

namespace hemo {
namespace {

constexpr std::string_view set_cookie = "Set-Cookie:";
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

std::string cookie_of(const std::string &line)
{
    if (contains_text(line, ";"))
        return trim_text(text_between(line, set_cookie, ";"));
    return trim_text(replace_text(line, set_cookie, "", 1, -1, true));
}

std::string up_to_zero(std::string_view bytes)
{
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// A byte-order mark says nothing a charset-naming page has not said already; it is not text.
std::string_view without_bom(std::string_view body, std::string_view charset)
{
    const std::string name = to_upper_ascii(charset);
    if ((name == "UTF-8" || name == "UTF8") && body.substr(0, 3) == utf8_bom)
        return body.substr(3);
    return body;
}

}  // namespace

std::string status_text_of(std::string_view headers)
{
    const int end = find_text(headers, "\r\n", 10);
    // The search starts at position 10, past "HTTP/1.1 ". For "HTTP/1.1 200 OK\r\n" the break is
    // at 16, giving the 6 bytes "200 OK"; without a break the rest of the block is taken.
    return end < 0 ? mid_text(headers, 10, int(headers.size())) : mid_text(headers, 10, end - 10);
}

void read_response_headers(std::string_view headers, std::string &returned_cookies, std::string &location)
{
    for (const std::string &line : split_text(headers, "\r\n")) {
        if (text_before(line, ": ") == "Set-Cookie")
            returned_cookies += cookie_of(line) + "; ";
        // The prefix test ignores case, and a later Location line overwrites an earlier one.
        if (to_upper_ascii(left_text(line, 10)) == "LOCATION: ")
            location = mid_text(line, 11, int(line.size()));
    }
    if (right_text(returned_cookies, 2) == "; ")
        returned_cookies = left_text(returned_cookies, int(returned_cookies.size()) - 2);
}

std::string page_charset(std::string_view page)
{
    RegexObject regex;
    if (!regex.search("<meta.+?charset=[^\\w]?([-\\w]+)", left_text(page, 1024)))
        return {};
    return regex.submatch_text(1, 1);
}

std::string response_text(std::string_view body)
{
    std::string text = up_to_zero(body);
    const std::string charset = page_charset(text);
    // Only these exact lower-case names skip decoding; "GBK" or "UTF-8" goes through the codec.
    if (charset.empty() || charset == "gbk" || charset == "gb2312")
        return text;
    std::string decoded;
    // The decoder gets the whole body minus a UTF-8 BOM, not the text cut at its first zero byte;
    // if decoding fails, the cut raw text is returned.
    if (!codec::charset_to_gbk(without_bom(body, charset), charset, decoded))
        return text;
    return up_to_zero(decoded);
}

}  // namespace hemo
