#pragma once
// Reading an HTTP response: the status, the cookies it sets, its redirect target and its body
// as text. Header blocks are the raw CR LF lines of one response, status line first.

#include <string>
#include <string_view>

namespace hemo {

// What follows the 9-character protocol prefix of the status line, up to its line break:
// "200 OK" for "HTTP/1.1 200 OK".
std::string status_text_of(std::string_view headers);

// Appends the first "name=value" of every "Set-Cookie" line to `returned_cookies` (joined by
// "; ", without a trailing separator when it ended with one) and sets `location` from a
// "Location: " line. Both keep what they held when the block has no such line.
void read_response_headers(std::string_view headers, std::string &returned_cookies, std::string &location);

// The charset named by a meta tag in the first 1024 bytes of a page; empty when there is none.
std::string page_charset(std::string_view page);

// The body as GBK text: up to its first zero byte, decoded from the charset its meta tag names
// unless that is written exactly "gbk" or "gb2312" (or unknown to the codec). A body without
// such a tag stays as its bytes, whatever its encoding.
std::string response_text(std::string_view body);

}  // namespace hemo
