// hemo-server: the study loop (dictation, checking, review, sheets) for the browsers of the
// family's phones and tablets, over the same study record as the desktop program.

#include "config/run_directory.h"
#include "config/runtime_folder.h"
#include "copybook/fonts.h"
#include "server/pairing.h"
#include "server/server_options.h"
#include "server/server_setup.h"
#include "server/web_server.h"

#include <QGuiApplication>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> stop_requested{false};

extern "C" void request_stop(int)
{
    stop_requested = true;
}

// Serves until Ctrl+C or a termination signal; a new pairing code is shown whenever the last
// one has expired.
void serve_until_stopped(hemo::WebServer &server, QTextStream &out)
{
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    QString shown;
    while (!stop_requested) {
        if (const QString code = server.pairing().code(); code != shown) {
            shown = code;
            out << QStringLiteral("配对码：%1（10 分钟内有效）\n").arg(code) << Qt::flush;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    const hemo::PrivateRuntimeFolder runtime_folder;
    // Sheets are drawn off-screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    hemo::register_font_substitutions();
    QTextStream out(stdout);
    QTextStream errors(stderr);
    const hemo::ParsedServerOptions parsed = hemo::parse_server_options(application.arguments().mid(1));
    if (!parsed.options) {
        errors << parsed.error << QStringLiteral("\n\n") << hemo::server_usage();
        return 2;
    }
    if (parsed.options->help) {
        out << hemo::server_usage();
        return 0;
    }
    hemo::WebServerConfig config = hemo::desktop_server_config(hemo::run_directory());
    config.address = parsed.options->address;
    config.port = parsed.options->port;
    config.tls_certificate = parsed.options->tls_certificate;
    config.tls_key = parsed.options->tls_key;
    config.log = [](const QString &line) { QTextStream(stderr) << line << Qt::endl; };
    hemo::WebServer server(std::move(config));
    QString error;
    if (!server.start(&error)) {
        errors << error << Qt::endl;
        return 1;
    }
    if (const QString warning = hemo::network_warning(parsed.options->address); !warning.isEmpty())
        errors << warning << Qt::endl;
    out << QStringLiteral("禾墨 hemo-server 已启动：%1\n").arg(server.url()) << Qt::flush;
    serve_until_stopped(server, out);
    server.stop();
    return 0;
}
