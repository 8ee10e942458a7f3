#pragma once
// The request header block: the caller's lines completed with the default lines, names
// normalised, and the cookie line. A block is a GBK text of lines separated by CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace hemo {

struct HeaderBlockOptions {
    int method = 0;                       // verb index; 1 is POST, the only verb given a Content-Type
    bool complete_headers = true;         // add the default lines the caller's block lacks
    bool normalize_header_names = true;   // capitalise every hyphen-separated word of each name
};

// The finished block for `extra_headers` and the cookies to send.
std::string build_header_block(std::string_view extra_headers, std::string_view cookies,
                               const HeaderBlockOptions &options);

// The lines that have a colon, each name rewritten with capitalize_first per hyphen-separated
// word, joined by CR LF without a final line break.
std::string normalize_header_block(std::string_view block);

// The first byte upper-cased (ASCII letters only), the rest unchanged.
std::string capitalize_first(std::string_view text);

// The value of the first line that starts with `name` (case-sensitive): what follows the last
// ": " of that line. Empty when no line starts so or the line has no ": ".
std::string header_value(std::string_view block, std::string_view name);

// The block as the header lines the transfer sends, one entry per header line. Empty lines,
// lines without a header name and colon, and lines with a lone CR or LF inside are not headers
// and are left out; a header with an empty value is still sent.
std::vector<std::string> transfer_header_lines(std::string_view block);

}  // namespace hemo
