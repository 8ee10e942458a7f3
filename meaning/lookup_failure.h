#pragma once
// Why a word has no answer from the dictionary service, and how the status line says it to a
// parent: "无法连接词典服务（连接被拒绝）", "词典服务无应答（超时）", "词典服务返回错误 500".

#include "net/http_messages.h"

#include <QString>

namespace hemo {

enum class LookupFailure {
    none,         // answered
    network,      // no answer came; `cause` says why
    timed_out,    // the lookups' deadline passed before the answer came
    http_error,   // the service answered with an error status
    empty,        // the service answered with no page
    unreadable,   // the answer was no dictionary page: no pronunciation and no meaning in it
    not_asked,    // offline: the service was not asked
    cancelled,    // the result was no longer wanted
};

struct LookupOutcome {
    LookupFailure failure = LookupFailure::none;
    NetworkCause cause = NetworkCause::none;  // with network
    int http_status = 0;                      // with http_error

    bool operator==(const LookupOutcome &) const = default;
};

// The reason in words, e.g. "无法连接词典服务（连接被拒绝）"; empty for none.
QString lookup_failure_text(const LookupOutcome &outcome);

// Whether asking again may help (not for offline words, cancelled lookups, or answers that were
// too large or unreadable: the service would send the same again).
bool worth_retrying(const LookupOutcome &outcome);

}  // namespace hemo
