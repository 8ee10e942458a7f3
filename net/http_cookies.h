#pragma once
// Cookie texts of the form "name=value; name2=value2" (GBK).

#include <string>
#include <string_view>

namespace hemo {

// Merges the cookies a request sent with those its response set. A received cookie replaces a
// sent one of the same name and comes first; a cookie whose value is "deleted" is dropped;
// exact repeats are dropped. Both arguments are rewritten: `received` trimmed and ended with
// "; " when it ended with ";", `sent` to the merged list before repeats are removed. Returns
// the merged list.
std::string merge_cookie_texts(std::string &sent, std::string &received);

// The name of a cookie: what stands before its first "=" (the whole text when there is none),
// trimmed.
std::string cookie_name(std::string_view cookie);

}  // namespace hemo
