/*
 * Builds and runs the HTTP or HTTPS server. ServerState gathers the shared parts from the config,
 * the constructor sets limits, headers and error handlers and registers every route, and start
 * binds and listens on a thread of its own. Route handlers keep references into ServerState, which
 * lives as long as the WebServer.
 */
#include "server/web_server.h"

#include "server/bounded_pool.h"
#include "server/route_guard.h"
#include "server/server_state.h"

#include <QFile>

namespace hemo {
namespace {

httplib::Headers safety_headers()
{
    return {
        {"Content-Security-Policy", "default-src 'self'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
    };
}

// The message of an error the routes left without one (no such route, a body too large).
void explain_error(const httplib::Request &, httplib::Response &response)
{
    // A route that wrote its own error body is left as it is. Only bare error statuses get a JSON
    // message.
    if (!response.body.empty())
        return;
    if (response.status == 404)
        reply_error(response, 404, QStringLiteral("没有这个页面"));
    else if (response.status == 413)
        reply_error(response, 413, QStringLiteral("请求太大（最多 %1 KB）").arg(server_body_limit / 1024));
    else
        reply_error(response, response.status, QStringLiteral("请求有误"));
}

std::unique_ptr<httplib::Server> make_http(const WebServerConfig &config)
{
    // HTTPS is used only when both files are named. One alone gives plain HTTP.
    if (config.tls_certificate.isEmpty() || config.tls_key.isEmpty())
        return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(QFile::encodeName(config.tls_certificate).constData(),
                                                QFile::encodeName(config.tls_key).constData());
}

void configure(httplib::Server &http, const WebServerConfig &config)
{
    http.new_task_queue = [workers = config.workers, waiting = config.waiting_connections] {
        return new BoundedPool(workers, waiting);
    };
    http.set_read_timeout(config.read_timeout);
    http.set_write_timeout(config.write_timeout);
    http.set_keep_alive_timeout(5);
    http.set_payload_max_length(server_body_limit);
    http.set_default_headers(safety_headers());
    http.set_error_handler(httplib::Server::Handler(&explain_error));
    // Any exception a route throws becomes a generic 500 JSON reply, without the exception's text.
    http.set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        reply_error(response, 500, QStringLiteral("服务器出错"));
    });
}

}  // namespace

bool is_loopback_address(const std::string &address)
{
    // 127.0.0.0/8 (written as IPv4 or as IPv6) and ::1; a name other than localhost may
    // resolve anywhere.
    std::string_view v4 = address;
    if (v4.starts_with("::ffff:"))
        v4.remove_prefix(7);
    // Only text made of digits and dots counts as numeric, so a name that merely starts with
    // "127." is not taken as loopback.
    const bool numeric = v4.find_first_not_of("0123456789.") == std::string_view::npos;
    return address == "localhost" || address == "::1" || (numeric && v4.starts_with("127."));
}

// Members are built in declaration order with config first, since every later member reads from
// it.
ServerState::ServerState(WebServerConfig settings)
    : config(std::move(settings)),
      pairing(config.log),
      audio(config.engine, config.dictation.speed_choice),
      lessons(available_lessons(config.data_folder)),
      record(config.record_path),
      http(make_http(config))
{
}

WebServer::WebServer(WebServerConfig config) : state_(std::make_unique<ServerState>(std::move(config)))
{
    configure(*state_->http, state_->config);
    add_page_routes(*state_);
    add_study_routes(*state_);
    add_word_routes(*state_);
}

WebServer::~WebServer()
{
    stop();
}

bool WebServer::start(QString *error)
{
    httplib::Server &http = *state_->http;
    const std::string &address = state_->config.address;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!http.is_valid())
        return fail(QStringLiteral("无法读取 TLS 证书或私钥"));
    // Port 0 lets httplib choose a free port and returns it. Otherwise a failed bind gives -1, and
    // both failure cases are caught by port_ <= 0.
    if (state_->config.port == 0)
        port_ = http.bind_to_any_port(address);
    else
        port_ = http.bind_to_port(address, state_->config.port) ? state_->config.port : -1;
    if (port_ <= 0)
        return fail(QStringLiteral("无法在 %1:%2 上监听（地址不对或端口已被占用）")
                        .arg(QString::fromStdString(address))
                        .arg(state_->config.port));
    state_->listener = std::thread([&http] { http.listen_after_bind(); });
    // stop() reaches a server only once it listens: a stop before that would wait for ever.
    while (!http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void WebServer::stop()
{
    // A server never started, or already stopped and joined, has no joinable thread, so such a
    // call returns at once.
    if (!state_->listener.joinable())
        return;
    state_->http->stop();
    state_->listener.join();
}

bool WebServer::running() const
{
    return state_->listener.joinable() && state_->http->is_running();
}

QString WebServer::url() const
{
    const bool tls = !state_->config.tls_certificate.isEmpty() && !state_->config.tls_key.isEmpty();
    QString host = QString::fromStdString(state_->config.address);
    // An address with a colon is IPv6 and gets brackets, so ::1 becomes [::1] before the port is
    // appended.
    if (host.contains(u':'))
        host = QStringLiteral("[%1]").arg(host);
    return QStringLiteral("%1://%2:%3/").arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host).arg(port_);
}

Pairing &WebServer::pairing()
{
    return state_->pairing;
}

Sessions &WebServer::sessions()
{
    return state_->sessions;
}

}  // namespace hemo
