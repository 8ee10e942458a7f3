#include "net/http_headers.h"

#include "net/text_utils.h"
#include "support/text/gbk_text.h"

namespace hemo {
namespace {

struct DefaultLine {
    std::string_view probe;
    std::string_view line;
    bool post_only;
};

// A caller's header suppresses a default only when the probe occurs in the block; the probes
// carry the ": " (Content-Type only the colon), so "User-Agent:x" does not count as a user agent.
constexpr DefaultLine default_lines[] = {
    {"User-Agent: ", "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n",
     false},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", false},
    {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n", false},
    {"Accept-Language: ", "Accept-Language: zh-cn\r\n", false},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded\r\n", true},
    {"Cache-Control: ", "Cache-Control: no-cache\r\n", false},
};

constexpr int post_method = 1;

void add_default_lines(std::string &block, int method)
{
    for (const DefaultLine &d : default_lines) {
        if (d.post_only && method != post_method)
            continue;
        if (find_text(block, d.probe, 1, true) < 0)
            block += d.line;
    }
}

// A keep-alive line is dropped only where a line break follows it, so one that ends a
// normalised block survives.
void drop_keep_alive(std::string &block)
{
    if (contains_text(block, "Connection") && header_value(block, "Connection") == "keep-alive")
        block = replace_text(block, "Connection: keep-alive\r\n", "");
}

void add_cookie_line(std::string &block, std::string_view cookies)
{
    if (cookies.empty() || find_text(block, "Cookie:", 1, true) > 0)
        return;
    if (find_text(cookies, "Cookie:", 1, true) > 0)
        block += "\r\n" + std::string(cookies) + "\r\n";
    else
        block += "\r\nCookie: " + std::string(cookies) + "\r\n";
}

std::string normalize_name(std::string_view name)
{
    if (!contains_text(name, "-"))
        return capitalize_first(name);
    std::string out;
    for (const std::string &part : split_text(name, "-"))
        out += capitalize_first(part) + "-";
    out.pop_back();
    return out;
}

}  // namespace

std::string build_header_block(std::string_view extra_headers, std::string_view cookies,
                               const HeaderBlockOptions &options)
{
    std::string block = extra_headers.empty() ? std::string() : std::string(extra_headers) + "\r\n";
    if (options.complete_headers)
        add_default_lines(block, options.method);
    if (options.normalize_header_names)
        block = normalize_header_block(block);
    drop_keep_alive(block);
    add_cookie_line(block, cookies);
    return block;
}

std::string normalize_header_block(std::string_view block)
{
    std::string out;
    for (const std::string &piece : split_text(block, "\r\n")) {
        const int colon = find_text(piece, ":");
        if (colon < 1)
            continue;
        out += normalize_name(left_text(piece, colon - 1)) + piece.substr(size_t(colon - 1)) + "\r\n";
    }
    return left_text(out, int(out.size()) - 2);
}

std::string capitalize_first(std::string_view text)
{
    if (text.empty())
        return {};
    return to_upper_ascii(text.substr(0, 1)) + std::string(text.substr(1));
}

std::string header_value(std::string_view block, std::string_view name)
{
    for (const std::string &line : split_text(block, "\r\n")) {
        if (left_text(line, int(name.size())) == name)
            return text_after(line, ": ");
    }
    return {};
}

std::vector<std::string> transfer_header_lines(std::string_view block)
{
    std::vector<std::string> lines;
    for (const std::string &line : split_text(block, "\r\n")) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            continue;
        // A lone CR or LF (a cookie text can carry one) would end the line on the wire and send
        // its rest as a header of its own.
        if (line.find_first_of("\r\n") != std::string::npos)
            continue;
        // The transfer library reads "Name:" with nothing after it as "do not send Name";
        // "Name;" is how it sends a header with an empty value, which is what the line asks for.
        if (line.find_first_not_of(" \t", colon + 1) == std::string::npos)
            lines.push_back(line.substr(0, colon) + ";");
        else
            lines.push_back(line);
    }
    return lines;
}

}  // namespace hemo
