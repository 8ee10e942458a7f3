#pragma once
// The texts a script engine with json2 would produce from a value: JSON.stringify
// in the json2 form, a number's own text, the default conversion of a value to text, and the
// UTF-16 view of strings that script strings have. Everything here is UTF-8; JsonDocument
// converts to and from GBK at its edges. Internal to the support library.

#include "support/json/value.h"

#include <string>
#include <string_view>

namespace hemo::json_detail {

// White space and line terminators of the script language.
bool is_script_space(char16_t unit);
bool is_blank(std::string_view utf8);

// JSON.stringify: no white space, members in order, undefined members left out, undefined array
// elements and non-finite numbers as null; strings escape the quotation mark, the backslash and
// the control, format and separator characters json2 escapes. Undefined itself gives "".
std::string stringify(const Value &value);

// The script's own text of a number ("0.1", "1e+21", "NaN"): the shortest text that reads back
// as the same double.
std::string script_number_text(double number);

// The C format "%.13g", independent of the locale.
std::string g13_number_text(double number);

// The default conversion of a value to text: a string itself, a number its script text,
// "true"/"false", "" for null and undefined, an array its elements' texts joined with ",",
// any other object "[object Object]".
std::string script_text(const Value &value);

// A value read as a number: a number itself, a boolean 1 or 0, a string holding a decimal number
// (white space around it allowed) that number, anything else 0.
double number_of(const Value &value);

}  // namespace hemo::json_detail
