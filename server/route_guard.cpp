/*
 * Implements the checks and JSON reply helpers that routes share. `guarded` wraps a handler so
 * that, unless the route is open, it first finds the session named by the session cookie, and for
 * a change it also compares the CSRF header with that session's token. A failed check answers
 * through reply_error, which like every reply here goes through reply_json and is marked no-store.
 */
#include "server/route_guard.h"

namespace hemo {

// Splits the Cookie header at each ';', trims leading spaces and returns the first pair whose name
// matches exactly. With the header "a=1; hemo_session=ab", the second pair yields "ab", and a pair
// "hemo_sessionx=1" is skipped because the character after the name must be '='.
std::string cookie_value(const httplib::Request &request, const std::string &name)
{
    const std::string header = request.get_header_value("Cookie");
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string_view pair(header.data() + start, end - start);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        // end + 1 steps past the ';'. After the last pair it equals header.size() + 1, which ends
        // the loop.
        start = end + 1;
    }
    return {};
}

std::string session_cookie_header(const ServerSession &session)
{
    // Max-Age is the idle limit in seconds: 720 hours give 2592000, so the cookie lasts as long as
    // an unused session can.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Sessions::idle_limit).count();
    return std::string(session_cookie) + "=" + session.token + "; Path=/; Max-Age=" + std::to_string(seconds) +
           "; HttpOnly; SameSite=Strict";
}

void reply_json(httplib::Response &response, const nlohmann::json &body, int status)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

void reply_error(httplib::Response &response, int status, const QString &message)
{
    reply_json(response, {{"error", message.toStdString()}}, status);
}

QString text_of(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

std::optional<nlohmann::json> json_object_body(const httplib::Request &request, httplib::Response &response)
{
    if (!request.get_header_value("Content-Type").starts_with("application/json")) {
        reply_error(response, 415, QStringLiteral("请求须为 JSON"));
        return std::nullopt;
    }
    // The third argument false makes parse return a discarded value on malformed JSON instead of
    // throwing.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        reply_error(response, 400, QStringLiteral("请求的 JSON 有误"));
        return std::nullopt;
    }
    return body;
}

httplib::Server::Handler guarded(Sessions &sessions, Access access, GuardedHandler handler)
{
    return [&sessions, access, handler = std::move(handler)](const httplib::Request &request,
                                                             httplib::Response &response) {
        // Open routes skip every check and get an empty session.
        if (access == Access::open)
            return handler(request, response, ServerSession{});
        const std::optional<ServerSession> session = sessions.find(cookie_value(request, session_cookie));
        if (!session)
            return reply_error(response, 401, QStringLiteral("请先用配对码配对"));
        if (access == Access::change && !same_token(request.get_header_value(csrf_header), session->csrf))
            return reply_error(response, 403, QStringLiteral("缺少或不对的 CSRF 令牌"));
        handler(request, response, *session);
    };
}

}  // namespace hemo
