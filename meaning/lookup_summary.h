#pragma once
// The one line that tells a parent how page 2's lookups went, for the preview's status line and
// hemo-sheets: how many words the dictionary did not answer and why, in words they understand.

#include "meaning/meaning_request.h"

#include <QString>

#include <vector>

namespace hemo {

// Empty when every word was answered; else, for example,
// "3 个字词未查到释义：无法连接词典服务（连接被拒绝），已列出离线释义" (the reason most words
// share), or "20 个字词未查询词典服务（离线），已列出离线释义".
QString lookup_summary(const std::vector<MeaningAnswer> &answers);

// Whether some words failed in a way that asking again may mend.
bool some_worth_retrying(const std::vector<MeaningAnswer> &answers);

}  // namespace hemo
