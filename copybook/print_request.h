#pragma once
// A print request: the words the pages are composed from, the base name of the exported PDF and
// the three page options, made from the text of the main window's edit box. No widgets here, so
// the desktop program and the command-line tool share the same text rules.

#include "copybook/sheet_options.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

struct PrintRequest {
    std::vector<std::string> print_words;  // GBK, in the order typed; may hold empty words
    std::string export_name;               // GBK, safe as a file name
    SheetOptions options;                  // how page 1 of each sheet looks
    bool lookup_meanings = true;           // second page with the words' meanings
};

// The edit box's opening text; it is real content, recognised by its phrase "每张打印20行字词".
inline QString print_hint() { return QStringLiteral("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开"); }

// Whether the text still holds the edit box's opening hint, which means nothing was entered.
bool contains_print_hint(std::string_view text);

// The text with every whole copy of the hint taken out, so that words typed next to it remain.
std::string without_print_hint(std::string_view text);

// The name the exported PDF is saved under: the words of the trimmed text joined without their
// commas, as many whole words as fit into 10 bytes (旅行 is never cut to 旅; a first word longer
// than that alone is cut before a character that would not fit whole), stripped of everything
// that could leave the export folder or is not allowed in a file name. Never empty.
std::string make_export_name(std::string_view text);

// Typed words, the one rule for the edit box, --words and pasted lists: the text is cut at ","
// and the full-width "，" (an entry of nothing but white space between two commas, or before
// a leading comma, is the empty word, a free row; none after a trailing comma), then each
// entry is cut further at "、", "；", ";" and white space of every kind (spaces, full-width
// spaces, tabs, line breaks), dropping the empty pieces those make. No word holds white space.
std::vector<std::string> split_print_words(std::string_view text);

// The request for the edit box's `text`, or nothing when there is nothing to print (blank,
// spaces only, the hint alone, or what is left of an edited hint). Words typed next to the
// whole hint are printed. The options keep their defaults; the caller sets them.
std::optional<PrintRequest> make_print_request(std::string_view text);

// The name used when nothing usable is left of the text.
std::string fallback_export_name();

}  // namespace hemo
