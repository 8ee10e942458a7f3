/*
 * Turns a lookup outcome into the status-line sentence: first the failure kind, then, for network
 * failures, the more specific cause. It also decides which failures asking again could change.
 */
#include "meaning/lookup_failure.h"

namespace hemo {
namespace {

QString network_text(NetworkCause cause)
{
    switch (cause) {
    case NetworkCause::refused: return QStringLiteral("无法连接词典服务（连接被拒绝）");
    case NetworkCause::unresolved: return QStringLiteral("无法连接词典服务（找不到服务器）");
    case NetworkCause::timed_out: return QStringLiteral("词典服务无应答（超时）");
    case NetworkCause::certificate: return QStringLiteral("无法连接词典服务（安全证书无效）");
    case NetworkCause::broken: return QStringLiteral("词典服务的回答中断了");
    case NetworkCause::too_large: return QStringLiteral("词典服务的回答过大，已停止接收");
    case NetworkCause::unreachable:
    // Unreachable and none share the general "network unreachable" text after the switch.
    case NetworkCause::none: break;
    }
    return QStringLiteral("无法连接词典服务（网络不通）");
}

}  // namespace

QString lookup_failure_text(const LookupOutcome &outcome)
{
    switch (outcome.failure) {
    case LookupFailure::none:
    // Both give empty text, so lookup_summary's count of reasons leaves them out.
    case LookupFailure::cancelled: return {};
    case LookupFailure::network: return network_text(outcome.cause);
    case LookupFailure::timed_out: return QStringLiteral("词典服务无应答（超时）");
    case LookupFailure::http_error: return QStringLiteral("词典服务返回错误 %1").arg(outcome.http_status);
    case LookupFailure::empty: return QStringLiteral("词典服务返回了空白页");
    case LookupFailure::unreadable: return QStringLiteral("词典服务的回答无法识别");
    case LookupFailure::not_asked: return QStringLiteral("未查询词典服务（离线）");
    }
    return {};
}

bool worth_retrying(const LookupOutcome &outcome)
{
    // too_large is tested on `cause`, so a network failure with that cause is not retried. Other
    // network causes, timeouts, HTTP errors and empty pages are.
    return outcome.failure != LookupFailure::none && outcome.failure != LookupFailure::not_asked &&
           outcome.failure != LookupFailure::cancelled && outcome.failure != LookupFailure::unreadable &&
           outcome.cause != NetworkCause::too_large;
}

}  // namespace hemo
