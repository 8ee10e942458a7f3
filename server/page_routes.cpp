// The pages and the pairing: the only routes a browser reaches before it has paired.

#include "server/route_guard.h"
#include "server/server_state.h"

#include <QFile>

// Resources in a static library are dropped by the linker unless something refers to their
// registration, and Q_INIT_RESOURCE must stand outside any namespace.
static void register_server_pages()
{
    Q_INIT_RESOURCE(server_pages);
}

namespace hemo {
namespace {

struct PageFile {
    const char *route;
    QString resource;
    const char *mime_type;
};

// Reads the resource once, when the route is added, and serves those same bytes on every request;
// no-cache makes a browser check back before reusing its copy.
void add_page(httplib::Server &http, Sessions &sessions, const PageFile &page)
{
    QFile file(page.resource);
    // A resource that cannot be opened leaves the body empty, so the route still answers with the
    // page's type.
    const std::string bytes = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    // Access::open lets an unpaired browser load the page. The handler keeps its own copy of the
    // bytes and the literal's pointer, so it does not depend on `page` or `file` after this
    // returns.
    http.Get(page.route, guarded(sessions, Access::open,
                                 [bytes, mime = page.mime_type](const httplib::Request &, httplib::Response &response,
                                                                const ServerSession &) {
                                     response.set_header("Cache-Control", "no-cache");
                                     response.set_content(bytes, mime);
                                 }));
}

// Takes the typed code from the JSON body's "code" field. Only a correct code opens a session,
// whose cookie is set and whose CSRF token is returned for the page's later requests.
void pair(ServerState &state, const httplib::Request &request, httplib::Response &response)
{
    // An empty result ends the handler without writing anything more to the response here.
    const std::optional<nlohmann::json> body = json_object_body(request, response);
    if (!body)
        return;
    const QString code = text_of(body->value("code", nlohmann::json()));
    // Tries are counted per remote address: a locked address gets 429 and a wrong code gets 403,
    // and neither opens a session.
    switch (state.pairing.try_code(request.remote_addr, code)) {
    case PairingAnswer::locked:
        return reply_error(response, 429, QStringLiteral("配对码输错太多次，请一分钟后再试"));
    case PairingAnswer::wrong_code:
        return reply_error(response, 403, QStringLiteral("配对码不对"));
    case PairingAnswer::paired:
        break;
    }
    const ServerSession session = state.sessions.open();
    response.set_header("Set-Cookie", session_cookie_header(session));
    reply_json(response, {{"csrf", session.csrf}});
}

// What a paired page needs to start: its CSRF token and the dictation's pace.
void describe_session(ServerState &state, httplib::Response &response, const ServerSession &session)
{
    const DictationOptions &dictation = state.config.dictation;
    response.set_header("Set-Cookie", session_cookie_header(session));  // the 30 days start again
    reply_json(response, {{"csrf", session.csrf},
                          {"voice", state.audio.available()},
                          {"repeat", dictation.repeat},
                          {"pause_ms", dictation.pause_ms},
                          {"repeat_gap_ms", dictation.repeat_gap_ms}});
}

}  // namespace

void add_page_routes(ServerState &state)
{
    // This must run before the pages are read, or the :/server/ paths would find no files.
    register_server_pages();
    httplib::Server &http = *state.http;
    const PageFile pages[] = {
        {"/", QStringLiteral(":/server/index.html"), "text/html; charset=utf-8"},
        {"/app.js", QStringLiteral(":/server/app.js"), "text/javascript; charset=utf-8"},
        {"/style.css", QStringLiteral(":/server/style.css"), "text/css; charset=utf-8"},
    };
    for (const PageFile &page : pages)
        add_page(http, state.sessions, page);
    // The handlers capture `state` by reference, so it must outlive every route added here.
    http.Post("/api/pair", guarded(state.sessions, Access::open,
                                   [&state](const httplib::Request &request, httplib::Response &response,
                                            const ServerSession &) { pair(state, request, response); }));
    // Access::session admits only a browser that already holds a session; describe_session then
    // sends its cookie again.
    http.Get("/api/session", guarded(state.sessions, Access::session,
                                     [&state](const httplib::Request &, httplib::Response &response,
                                              const ServerSession &session) {
                                         describe_session(state, response, session);
                                     }));
}

}  // namespace hemo
