#pragma once
// Pattern search and replacement over GBK texts, with the calling convention the rest of the
// program relies on: letter case ignored, multi-line and global unless asked otherwise,
// 1-based match and group indexes, a remembered subject that later calls work on, and empty
// results instead of errors.
//
// The dialect is the Perl-style one of PCRE2 in UTF mode, set to behave like the classic
// script-engine regular expressions the callers' patterns were written for: "." matches neither
// CR nor LF, multi-line "^" and "$" stop at CR, LF and CR LF, otherwise "$" is the very end only,
// \w \s \d are ASCII classes, \uXXXX names a character.

#include <string>
#include <string_view>
#include <vector>

namespace hemo {

class RegexObject {
public:
    // Matches `pattern` against `subject` and remembers both and every match (only the first when
    // `global` is false). With quote_marker, "#引号" in the pattern stands for a double quote.
    // False when the pattern is rejected or the match gives up (a pattern too costly for the
    // subject); every reader then gives 0 or empty text. A search that finds nothing is true.
    bool search(std::string_view pattern, std::string_view subject, bool case_sensitive = false,
                bool multiline = true, bool global = true, bool quote_marker = false);

    // The pattern of the last search, as matched (quote markers already replaced).
    std::string current_pattern() const { return pattern_; }

    // The remembered subject with the matches of the last search replaced. In `replacement`,
    // $1..$99 stand for a group, $& for the match, $` and $' for the subject before and after it,
    // $$ for a dollar sign; any other "$" is itself. An empty replacement deletes the matches.
    std::string replace(std::string_view replacement = {}) const;

    int match_count() const;
    // The text of match i (1-based). `position`, when given, receives its 0-based byte offset in
    // the subject, or -1 when there is no such match.
    std::string match_text(int i, int *position = nullptr) const;
    // The text of group j of match i (both 1-based); an optional group that took no part gives
    // empty text and position -1.
    std::string submatch_text(int i, int j, int *position = nullptr) const;
    // The number of capture groups, when there was at least one match; else 0.
    int submatch_count() const;

private:
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        bool set = false;
    };

    const Span *span(int i, int j) const;
    std::string text_of(const Span *s, int *position) const;
    void expand(std::string &out, std::string_view replacement, size_t match) const;

    std::string pattern_;
    std::string subject_;
    bool succeeded_ = false;
    int group_count_ = 0;
    std::vector<Span> spans_;  // group_count_ + 1 spans per match, whole match first; byte offsets
};

}  // namespace hemo
