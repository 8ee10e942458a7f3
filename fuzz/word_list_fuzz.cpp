// libFuzzer target for the word-list file: any bytes as the file's content (GBK or UTF-8, CR LF
// or LF), through encoding detection, line splitting and field splitting, as the list loader
// and hemo-sheets read it. Checks, besides the sanitizers: a line never holds its line break,
// and a line splits into exactly six fields or none.

#include "fuzz/fuzz_checks.h"
#include "wordlist/word_list_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

using hemo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string content = hemo::word_list_to_gbk(std::string(reinterpret_cast<const char *>(data), size));
    const bool crlf = content.find("\r\n") != std::string::npos;
    for (const std::string_view line : hemo::split_word_list_lines(content)) {
        check(line.find(crlf ? "\r\n" : "\n") == std::string_view::npos);
        if (const auto fields = hemo::split_word_list_fields(line))
            check(fields->size() == hemo::word_list_fields);
    }
    return 0;
}
