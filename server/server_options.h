#pragma once
// The command line of hemo-server.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace hemo {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 8080;
    QString tls_certificate;
    QString tls_key;
    bool help = false;
};

struct ParsedServerOptions {
    std::optional<ServerOptions> options;  // nothing on a usage error
    QString error;
};

// Parses the arguments after the program name: --listen ADDRESS:PORT ([::1]:8080 for IPv6),
// --tls-cert FILE with --tls-key FILE, --help.
ParsedServerOptions parse_server_options(const QStringList &arguments);

QString server_usage();

}  // namespace hemo
