// libFuzzer target for RegexObject with hostile patterns and subjects. Input: one byte of flags,
// then pattern, subject and replacement separated by zero bytes (GBK). Checks, besides the
// sanitizers: a costly pattern gives up instead of running on, and every match and group lies
// inside the subject where its position says.

#include "fuzz/fuzz_checks.h"
#include "support/text/regex_object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using hemo::fuzz::check;
using hemo::fuzz::next_part;

namespace {

void check_text_at(std::string_view subject, const std::string &text, int position)
{
    if (position < 0) {
        check(text.empty());
        return;
    }
    check(size_t(position) + text.size() <= subject.size() && subject.substr(size_t(position), text.size()) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string_view pattern = next_part(rest);
    const std::string_view subject = next_part(rest);
    const std::string_view replacement = rest;

    hemo::RegexObject regex;
    regex.search(pattern, subject, flags & 1, flags & 2, flags & 4, flags & 8);
    const int matches = regex.match_count();
    const int groups = regex.submatch_count();
    for (int i = 1; i <= matches + 1; ++i) {
        int position = 0;
        const std::string match = regex.match_text(i, &position);
        check_text_at(subject, match, position);
        for (int j = 1; j <= groups + 1; ++j) {
            const std::string group = regex.submatch_text(i, j, &position);
            check_text_at(subject, group, position);
        }
    }
    regex.replace(replacement);
    regex.current_pattern();
    return 0;
}
