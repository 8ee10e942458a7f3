#define PCRE2_CODE_UNIT_WIDTH 8
#include "support/text/regex_object.h"

#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <pcre2.h>

#include <algorithm>
#include <memory>

namespace hemo {
namespace {

constexpr std::string_view quote_marker_text = "#\xD2\xFD\xBA\xC5";  // "#引号" in GBK
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";    // U+FFFD in UTF-8

// A hostile pattern (nested repeats over a long subject) backtracks for ever; past these limits
// the match gives up and the search fails instead. They are far above what the program's own
// patterns need on a large web page.
constexpr uint32_t match_limit = 5'000'000;
constexpr uint32_t heap_limit_kib = 128 * 1024;

// Options chosen to keep the meaning the callers' patterns were written with: "." stops at CR
// and LF, a lone "$" is the end of the subject, multi-line "^" also matches after a final line
// break, a back reference to an unset group matches the empty text, \u escapes work, and \w \s
// \d stay ASCII (no UCP, and a pattern cannot switch it on). \C could cut a character in half.
constexpr uint32_t base_options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX | PCRE2_MATCH_UNSET_BACKREF |
                                  PCRE2_ALT_BSUX | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;

struct CodeDeleter {
    void operator()(pcre2_code *p) const { pcre2_code_free(p); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context *p) const { pcre2_compile_context_free(p); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context *p) const { pcre2_match_context_free(p); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data *p) const { pcre2_match_data_free(p); }
};
struct JitStackDeleter {
    void operator()(pcre2_jit_stack *p) const { pcre2_jit_stack_free(p); }
};

// The JIT's machine stack grows up to this; deeper patterns fall back to the interpreter.
constexpr size_t jit_stack_start = 32 * 1024;
constexpr size_t jit_stack_max = 1024 * 1024;
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

// A GBK text in UTF-8 for the engine, with the GBK byte offset of every UTF-8 character start
// (and of the end), so that match offsets come back as positions in the original bytes. A
// character that is not valid GBK becomes U+FFFD rather than the codec's "?", so that it can
// never pass for a question mark (or a quantifier, in a pattern).
struct Utf8Text {
    std::string text;
    std::vector<size_t> gbk_offset;  // indexed by UTF-8 offset; meaningful at character starts
};

Utf8Text to_utf8(std::string_view gbk)
{
    Utf8Text out;
    out.text.reserve(gbk.size() * 3 / 2);
    out.gbk_offset.reserve(gbk.size() * 3 / 2 + 1);
    for (size_t i = 0; i < gbk.size();) {
        const size_t length = gbk_char_length(gbk, i);
        const std::string_view character = gbk.substr(i, length);
        if (length == 1 && static_cast<unsigned char>(gbk[i]) < 0x80) {
            out.text += gbk[i];  // ASCII is the same in both encodings
        } else {
            const std::string utf8 = codec::gbk_to_utf8(character);
            out.text += utf8 == "?" ? replacement_character : std::string_view(utf8);
        }
        out.gbk_offset.resize(out.text.size(), i);
        i += length;
    }
    out.gbk_offset.push_back(gbk.size());
    return out;
}

size_t utf8_char_length(std::string_view text, size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - i);
}

Code compile(std::string_view pattern, bool case_sensitive, bool multiline)
{
    const std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(pcre2_compile_context_create(nullptr));
    if (!context)
        return nullptr;
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    const uint32_t options =
        base_options | (case_sensitive ? 0 : PCRE2_CASELESS) | (multiline ? PCRE2_MULTILINE : 0);
    const std::string utf8 = to_utf8(pattern).text;
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options, &error, &error_offset,
                            context.get()));
    // Machine code makes a lazy scan over a long line (the dictionary's synonym pattern on a
    // one-line page) many times faster. Where the JIT is unavailable the interpreter runs.
    if (code)
        pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    return code;
}

// The number of digits after "$" that name a group ("$n", or "$nn" when group nn exists), 0 when
// they name none: a group number beyond the pattern's groups, and "$0", stay as written.
size_t group_reference(std::string_view digits, int groups, int &group)
{
    const auto digit = [&](size_t k) {
        return k < digits.size() && digits[k] >= '0' && digits[k] <= '9' ? digits[k] - '0' : -1;
    };
    const int two = digit(0) * 10 + digit(1);
    if (digit(0) >= 0 && digit(1) >= 0 && two >= 1 && two <= groups) {
        group = two;
        return 2;
    }
    if (digit(0) >= 1 && digit(0) <= groups) {
        group = digit(0);
        return 1;
    }
    return 0;
}

int capture_count(const pcre2_code *code)
{
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int(count);
}

// Runs the pattern over the whole text and hands `sink` the GBK span of every group of every
// match (group 0 first), in subject order. False when the match fails for another reason than
// finding nothing, such as hitting the limits.
template <typename Sink>
bool for_each_match(const pcre2_code *code, const Utf8Text &utf8, bool global, Sink sink)
{
    const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(pcre2_match_context_create(nullptr));
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create_from_pattern(code, nullptr));
    const std::unique_ptr<pcre2_jit_stack, JitStackDeleter> jit_stack(
        pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr));
    if (!context || !data)
        return false;
    pcre2_set_match_limit(context.get(), match_limit);
    pcre2_set_heap_limit(context.get(), heap_limit_kib);
    if (jit_stack)
        pcre2_jit_stack_assign(context.get(), nullptr, jit_stack.get());
    uint32_t engine = 0;  // the JIT when the pattern has machine code, until it runs out of stack

    const int groups = capture_count(code);
    const auto *text = reinterpret_cast<PCRE2_SPTR>(utf8.text.data());
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
    uint32_t check = 0;  // the text is checked once; later calls on the same text need not repeat it
    for (size_t offset = 0; offset <= utf8.text.size();) {
        int rc = pcre2_match(code, text, utf8.text.size(), offset, check | engine, data.get(), context.get());
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            engine = PCRE2_NO_JIT;
            rc = pcre2_match(code, text, utf8.text.size(), offset, check | engine, data.get(), context.get());
        }
        check = PCRE2_NO_UTF_CHECK;
        if (rc == PCRE2_ERROR_NOMATCH)
            return true;
        if (rc < 0)
            return false;
        for (int g = 0; g <= groups; ++g) {
            const PCRE2_SIZE begin = ovector[2 * g], end = ovector[2 * g + 1];
            if (begin == PCRE2_UNSET)
                sink(0, 0, false);
            else
                sink(utf8.gbk_offset[begin], utf8.gbk_offset[end], true);
        }
        if (!global)
            return true;
        // After an empty match the next search starts one character further on, so an empty
        // match may follow a non-empty one at the same place but never repeats itself.
        offset = ovector[1];
        if (ovector[0] == ovector[1]) {
            if (offset >= utf8.text.size())
                return true;
            offset += utf8_char_length(utf8.text, offset);
        }
    }
    return true;
}

}  // namespace

bool RegexObject::search(std::string_view pattern, std::string_view subject, bool case_sensitive, bool multiline,
                         bool global, bool quote_marker)
{
    *this = RegexObject();
    pattern_ = quote_marker ? replace_text(pattern, quote_marker_text, "\"") : std::string(pattern);
    subject_ = subject;

    const Code code = compile(pattern_, case_sensitive, multiline);
    if (!code)
        return false;
    const int groups = capture_count(code.get());
    std::vector<Span> spans;
    const bool matched = for_each_match(code.get(), to_utf8(subject_), global, [&](size_t begin, size_t end, bool set) {
        spans.push_back(Span{begin, end, set});
    });
    if (!matched)
        return false;
    succeeded_ = true;
    group_count_ = groups;
    spans_ = std::move(spans);
    return true;
}

int RegexObject::match_count() const
{
    return int(spans_.size() / size_t(group_count_ + 1));
}

int RegexObject::submatch_count() const
{
    return match_count() > 0 ? group_count_ : 0;
}

const RegexObject::Span *RegexObject::span(int i, int j) const
{
    if (i < 1 || i > match_count() || j < 0 || j > group_count_)
        return nullptr;
    return &spans_[size_t(i - 1) * size_t(group_count_ + 1) + size_t(j)];
}

std::string RegexObject::text_of(const Span *s, int *position) const
{
    const bool present = s && s->set;
    if (position)
        *position = present ? int(s->begin) : -1;
    return present ? subject_.substr(s->begin, s->end - s->begin) : std::string();
}

std::string RegexObject::match_text(int i, int *position) const
{
    return text_of(span(i, 0), position);
}

std::string RegexObject::submatch_text(int i, int j, int *position) const
{
    return text_of(j < 1 ? nullptr : span(i, j), position);
}

std::string RegexObject::replace(std::string_view replacement) const
{
    if (!succeeded_)
        return {};
    std::string out;
    size_t copied = 0;
    for (int i = 1; i <= match_count(); ++i) {
        const Span *whole = span(i, 0);
        out.append(subject_, copied, whole->begin - copied);
        expand(out, replacement, size_t(i));
        copied = whole->end;
    }
    out.append(subject_, copied);
    return out;
}

// Appends `replacement` for match `match`, its "$" references filled in.
void RegexObject::expand(std::string &out, std::string_view replacement, size_t match) const
{
    const Span &whole = *span(int(match), 0);
    for (size_t k = 0; k < replacement.size();) {
        const size_t length = gbk_char_length(replacement, k);
        if (length == 2 || replacement[k] != '$' || k + 1 == replacement.size()) {
            out.append(replacement.substr(k, length));
            k += length;
            continue;
        }
        const char next = replacement[k + 1];
        int group = 0;
        size_t digits = 0;
        if (next == '$')
            out.push_back('$');
        else if (next == '&')
            out.append(subject_, whole.begin, whole.end - whole.begin);
        else if (next == '`')
            out.append(subject_, 0, whole.begin);
        else if (next == '\'')
            out.append(subject_, whole.end);
        else if ((digits = group_reference(replacement.substr(k + 1), group_count_, group)) > 0)
            out.append(submatch_text(int(match), group));
        else {
            out.push_back('$');  // not a reference: the dollar sign stands for itself
            k += 1;
            continue;
        }
        k += 1 + (digits > 0 ? digits : 1);
    }
}

}  // namespace hemo
