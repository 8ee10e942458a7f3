/*
 * Turns the hemo-server arguments into ServerOptions, or into a Chinese error message for the
 * usage text. Arguments are read left to right, and a flag that takes a value consumes the next
 * argument. An unknown argument, or a value flag with nothing after it, ends parsing with an
 * error.
 */
#include "server/server_options.h"

namespace hemo {
namespace {

// "ADDRESS:PORT", the address in brackets when it is IPv6.
bool read_listen(const QString &text, ServerOptions &options)
{
    // The last colon splits host from port, so an IPv6 host keeps its own colons: "[::1]:8080"
    // gives "[::1]", then "::1" once the brackets are stripped, and port 8080. A colon at index 0
    // means there is no host and fails.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool number = false;
    const int port = text.mid(colon + 1).toInt(&number);
    // Port 0 is allowed here and later means any free port. A non-numeric or out-of-range port, or
    // brackets holding nothing, is refused.
    if (!number || port < 0 || port > 65535 || host.isEmpty())
        return false;
    options.address = host.toStdString();
    options.port = port;
    return true;
}

}  // namespace

ParsedServerOptions parse_server_options(const QStringList &arguments)
{
    ServerOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            options.help = true;
        else if (argument == QStringLiteral("--listen") && has_value) {
            if (!read_listen(arguments[++i], options))
                return {std::nullopt, QStringLiteral("--listen 须为 地址:端口，如 0.0.0.0:8080")};
        } else if (argument == QStringLiteral("--tls-cert") && has_value)
            options.tls_certificate = arguments[++i];
        else if (argument == QStringLiteral("--tls-key") && has_value)
            options.tls_key = arguments[++i];
        else
            return {std::nullopt, QStringLiteral("不认识的参数：%1").arg(argument)};
    }
    // A certificate without a key, or a key without a certificate, is refused. Both or neither may
    // be given.
    if (options.tls_certificate.isEmpty() != options.tls_key.isEmpty())
        return {std::nullopt, QStringLiteral("--tls-cert 和 --tls-key 须一起给出")};
    return {options, {}};
}

QString server_usage()
{
    return QStringLiteral(
        "用法：hemo-server [--listen 地址:端口] [--tls-cert 证书.pem --tls-key 私钥.pem]\n"
        "在浏览器里用听写、对答案、复习和字帖，与桌面程序共用同一份学习记录。\n"
        "  --listen 地址:端口  默认 127.0.0.1:8080，只有本机能访问；0.0.0.0:8080 让家里或教室网络上的\n"
        "                     手机和平板访问（同一网络上的任何人都能打开配对页）。端口 0：任选空闲端口。\n"
        "  --tls-cert, --tls-key  用已有的证书以 HTTPS 服务。\n"
        "浏览器须先输入本程序显示的 6 位配对码（10 分钟内有效）。\n");
}

}  // namespace hemo
