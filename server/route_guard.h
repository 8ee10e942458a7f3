#pragma once
// The checks every route passes before its own work: a paired session for all but the pairing
// page, and the session's CSRF token for every change. Replies are JSON with Chinese messages.

#include "server/sessions.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <optional>

namespace hemo {

enum class Access {
    open,     // the pairing page and its files
    session,  // reading, for a paired browser
    change,   // a change: a paired browser that sends the session's CSRF token
};

inline constexpr char session_cookie[] = "hemo_session";
inline constexpr char csrf_header[] = "X-CSRF-Token";

using GuardedHandler =
    std::function<void(const httplib::Request &request, httplib::Response &response, const ServerSession &session)>;

// `handler` behind the checks of `access`: 401 without a session, 403 without the token.
httplib::Server::Handler guarded(Sessions &sessions, Access access, GuardedHandler handler);

void reply_json(httplib::Response &response, const nlohmann::json &body, int status = 200);
// {"error": message}
void reply_error(httplib::Response &response, int status, const QString &message);

// The request's JSON object; nothing (and the reply already set) when the body is no JSON object.
std::optional<nlohmann::json> json_object_body(const httplib::Request &request, httplib::Response &response);

// The value of cookie `name` in the request; empty when it has none.
std::string cookie_value(const httplib::Request &request, const std::string &name);

// The Set-Cookie value for a session: HttpOnly, SameSite=Strict, kept as long as it may idle.
std::string session_cookie_header(const ServerSession &session);

QString text_of(const nlohmann::json &value);

}  // namespace hemo
