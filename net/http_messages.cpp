/*
 * Gives each HttpFailure its fixed message, held here as UTF-8 literals and converted to GBK on
 * every call.
 */
#include "net/http_messages.h"

#include "support/text/codec.h"

namespace hemo {
namespace {

// The texts are the program's own and must stay byte for byte as they are, WinHttp included.
const char *utf8_message(HttpFailure failure)
{
    // Each failure that has a text gets its own case. None, cancelled and any value outside the
    // enumerators fall through to the empty text at the end.
    switch (failure) {
    case HttpFailure::unsupported: return "700 当前系统不支持WinHttp服务!";
    case HttpFailure::bad_url: return "701 解析URL地址失败!";
    case HttpFailure::session: return "702 创建WinHttp会话失败!";
    case HttpFailure::connection: return "703 创建WinHttp连接失败!";
    case HttpFailure::request: return "704 创建WinHttp请求失败!";
    case HttpFailure::timeouts: return "705 设置超时时间失败!";
    case HttpFailure::credentials: return "707 设置代理凭证失败!";
    case HttpFailure::certificate: return "忽略错误/证书错误  失败！";
    case HttpFailure::cookies: return "708 禁止自动设置Cookies失败!";
    case HttpFailure::redirects: return "709 重定向设置失败!";
    case HttpFailure::headers: return "710 设置协议头失败!";
    case HttpFailure::send: return "711 发送请求失败!";
    case HttpFailure::no_response: return "712 服务器未响应!";
    case HttpFailure::read: return "713 读取数据失败!";
    case HttpFailure::none:
    case HttpFailure::cancelled: break;
    }
    return "";
}

}  // namespace

std::string http_failure_message(HttpFailure failure)
{
    // The conversion runs anew on each call; nothing is cached.
    return codec::utf8_to_gbk(utf8_message(failure));
}

}  // namespace hemo
