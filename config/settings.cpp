#include "config/settings.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace hemo {
namespace {

std::optional<bool> parse_flag(const QByteArray &value)
{
    const QByteArray v = value.toLower();
    if (v == "true" || v == "1" || v == "yes" || v == "on")
        return true;
    if (v == "false" || v == "0" || v == "no" || v == "off")
        return false;
    return std::nullopt;
}

std::optional<std::string> parse_base_url(QByteArray value)
{
    if (value.endsWith('/'))
        value.chop(1);
    std::string url = value.toStdString();
    if (url.empty() || is_service_base_url(url))
        return url;
    return std::nullopt;
}

// Applies one key; returns an explanation when the key or its value is refused.
QString apply(Settings &settings, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const QByteArray name = section + '/' + key;
    if (name == "services/dictionary" || name == "services/speech") {
        const auto url = parse_base_url(value);
        if (!url)
            return QStringLiteral("\"%1\" is not a base URL (http or https, host, optional port)")
                .arg(QString::fromUtf8(value));
        (key == "speech" ? settings.speech_base_url : settings.dictionary_base_url) = *url;
    } else if (name == "services/extra_ca_file") {
        settings.extra_ca_file = QString::fromUtf8(value);
    } else if (name == "services/meaning_cache_days") {
        bool ok = false;
        const int days = value.toInt(&ok);
        if (!ok || days < 0)
            return QStringLiteral("\"%1\" is not a number of days (0 or more)").arg(QString::fromUtf8(value));
        settings.meaning_cache_days = days;
    } else if (name == "interface/show_dictation_button") {
        const auto flag = parse_flag(value);
        if (!flag)
            return QStringLiteral("\"%1\" is not true or false").arg(QString::fromUtf8(value));
        settings.show_dictation_button = *flag;
    } else {
        return QStringLiteral("unknown key \"%1\"").arg(QString::fromUtf8(name));
    }
    return {};
}

struct Override {
    const char *variable;
    const char *section;
    const char *key;
};

constexpr Override overrides[] = {
    {"HEMO_DICTIONARY_URL", "services", "dictionary"},
    {"HEMO_SPEECH_URL", "services", "speech"},
    {"HEMO_EXTRA_CA_FILE", "services", "extra_ca_file"},
    {"HEMO_MEANING_CACHE_DAYS", "services", "meaning_cache_days"},
    {"HEMO_SHOW_DICTATION_BUTTON", "interface", "show_dictation_button"},
};

void report(const QString &line)
{
    std::fprintf(stderr, "hemo: %s\n", line.toLocal8Bit().constData());
}

}  // namespace

bool is_service_base_url(std::string_view url)
{
    const QUrl parsed(QString::fromUtf8(url.data(), qsizetype(url.size())), QUrl::StrictMode);
    return parsed.isValid() && (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
           !parsed.host().isEmpty() && parsed.userInfo().isEmpty() && parsed.path().isEmpty() &&
           !parsed.hasQuery() && !parsed.hasFragment();
}

Settings parse_settings(const QByteArray &content, QString *problem)
{
    Settings settings;
    QByteArray section;
    int number = 0;
    // Windows editors like to start the file with a byte-order mark.
    const QByteArray text = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    for (const QByteArray &raw : text.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        QString fault;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            fault = QStringLiteral("expected \"key = value\"");
        else
            fault = apply(settings, section, line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
        if (!fault.isEmpty()) {
            // One bad line makes the whole file suspect: half-applied settings would be harder
            // to diagnose than the plain defaults.
            if (problem)
                *problem = QStringLiteral("hemo.ini line %1: %2; using the default settings").arg(number).arg(fault);
            return Settings{};
        }
    }
    return settings;
}

Settings load_settings(const QString &directory, QString *problem)
{
    Settings settings;
    QFile file(directory + QStringLiteral("/hemo.ini"));
    if (file.open(QIODevice::ReadOnly)) {
        QString fault;
        settings = parse_settings(file.readAll(), &fault);
        if (!fault.isEmpty()) {
            report(fault);
            if (problem)
                *problem = fault;
        }
    }
    for (const Override &o : overrides) {
        if (!qEnvironmentVariableIsSet(o.variable))
            continue;
        const QString fault = apply(settings, o.section, o.key, qgetenv(o.variable).trimmed());
        if (!fault.isEmpty()) {
            const QString line = QStringLiteral("%1: %2; ignored").arg(QLatin1String(o.variable), fault);
            report(line);
            if (problem)
                *problem = line;
        }
    }
    return settings;
}

}  // namespace hemo
