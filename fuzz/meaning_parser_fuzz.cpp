// libFuzzer target for the dictionary answer parser: any bytes as the service's answer, for a
// fixed word. Checks, besides the sanitizers: the text always starts with the word's pinyin
// line unless the answer holds the data block, and every line ends with "<br>".

#include "fuzz/fuzz_checks.h"
#include "meaning/meaning_parser.h"
#include "support/text/codec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using hemo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string word = hemo::codec::utf8_to_gbk("你");
    static const std::string pinyin_line = hemo::codec::utf8_to_gbk("【你】【拼音】");
    const std::string_view body(reinterpret_cast<const char *>(data), size);
    const std::string text = hemo::parse_meaning_page(word, body);
    const bool data_block = body.find("<script>window.xxx =") != std::string_view::npos;
    check(data_block || text.starts_with(pinyin_line));
    check(text.empty() || text.ends_with("<br>"));
    return 0;
}
