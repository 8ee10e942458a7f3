#include "config/settings.h"

#include "config/small_file.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>

namespace hemo {
namespace {

// A value as a message shows it: a whole over-long line would flood the terminal.
QString shown(const QByteArray &value)
{
    constexpr qsizetype max_characters = 60;
    const QString text = QString::fromUtf8(value);
    if (text.size() <= max_characters)
        return text;
    const qsizetype cut = text.at(max_characters - 1).isHighSurrogate() ? max_characters - 1 : max_characters;
    return text.left(cut) + QStringLiteral("…");
}

// Longer than any parent waits for a page.
constexpr int max_meaning_timeout_seconds = 600;
// Shorter would end every lookup before an answer can come; and a value that rounds to 0 ms
// would switch the deadline off.
constexpr double min_meaning_timeout_seconds = 0.1;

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
    if (name == "services/dictionary" && value.toLower() == "off") {
        settings.dictionary_base_url.clear();
    } else if (name == "services/dictionary" || name == "services/speech") {
        const auto url = parse_base_url(value);
        if (!url)
            return QStringLiteral("\"%1\" is not a base URL (http or https, host, optional port)").arg(shown(value));
        // Without a speech service there is no dictation; without a dictionary nothing works.
        if (url->empty() && key == "dictionary")
            return QStringLiteral("the dictionary URL is empty (\"off\" turns the service off)");
        (key == "speech" ? settings.speech_base_url : settings.dictionary_base_url) = *url;
    } else if (name == "services/extra_ca_file") {
        settings.extra_ca_file = QString::fromUtf8(value);
    } else if (name == "services/meaning_cache_days") {
        bool ok = false;
        const int days = value.toInt(&ok);
        if (!ok || days < 0)
            return QStringLiteral("\"%1\" is not a number of days (0 or more)").arg(QString::fromUtf8(value));
        settings.meaning_cache_days = days;
    } else if (name == "services/meaning_timeout") {
        bool ok = false;
        const double seconds = value.toDouble(&ok);
        if (!ok || !(seconds >= min_meaning_timeout_seconds && seconds <= max_meaning_timeout_seconds))
            return QStringLiteral("\"%1\" is not a number of seconds (%2 to %3)")
                .arg(shown(value))
                .arg(min_meaning_timeout_seconds)
                .arg(max_meaning_timeout_seconds);
        settings.meaning_timeout_ms = qRound(seconds * 1000);
    } else if (name == "interface/show_dictation_button") {
        const auto flag = parse_flag(value);
        if (!flag)
            return QStringLiteral("\"%1\" is not true or false").arg(shown(value));
        settings.show_dictation_button = *flag;
    } else {
        return QStringLiteral("unknown key \"%1\"").arg(shown(name));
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
    {"HEMO_MEANING_TIMEOUT", "services", "meaning_timeout"},
    {"HEMO_SHOW_DICTATION_BUTTON", "interface", "show_dictation_button"},
};

void report(const QString &line)
{
    std::fprintf(stderr, "hemo: %s\n", line.toLocal8Bit().constData());
}

using Note = std::function<void(const QString &line)>;

// A missing file means the defaults; a file that is no small regular file is not read at all.
Settings read_settings_file(const QString &path, const Note &note)
{
    const SmallFile file = read_small_file(path);
    if (file.status == SmallFile::missing)
        return {};
    if (file.status == SmallFile::refused) {
        // The file may be the one that turned the dictionary off: going online because it
        // cannot be read would send the words where the user did not want them.
        note(QStringLiteral("hemo.ini %1; using the default settings, with the dictionary service off").arg(file.problem));
        Settings settings;
        settings.dictionary_base_url.clear();
        return settings;
    }
    QString fault;
    Settings settings = parse_settings(file.content, &fault);
    for (const QString &line : fault.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        note(line);
    return settings;
}

void apply_environment(Settings &settings, const Note &note)
{
    for (const Override &o : overrides) {
        if (!qEnvironmentVariableIsSet(o.variable))
            continue;
        const QString fault = apply(settings, o.section, o.key, qgetenv(o.variable).trimmed());
        if (!fault.isEmpty())
            note(QStringLiteral("%1: %2; ignored").arg(QLatin1String(o.variable), fault));
    }
}

// Read once, here: every request then takes the certificates from the settings.
void read_extra_ca_file(Settings &settings, const Note &note)
{
    if (settings.extra_ca_file.isEmpty())
        return;
    const SmallFile file = read_small_file(settings.extra_ca_file);
    if (file.status == SmallFile::read) {
        settings.extra_ca_certificates = file.content.toStdString();
        return;
    }
    const QString why = file.status == SmallFile::missing ? QStringLiteral("does not exist") : file.problem;
    note(QStringLiteral("extra_ca_file \"%1\" %2; ignored").arg(shown(settings.extra_ca_file.toUtf8()), why));
    settings.extra_ca_file.clear();
}

}  // namespace

bool is_service_base_url(std::string_view url)
{
    const QUrl parsed(QString::fromUtf8(url.data(), qsizetype(url.size())), QUrl::StrictMode);
    return parsed.isValid() && (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
           !parsed.host().isEmpty() && parsed.port() != 0 && parsed.userInfo().isEmpty() && parsed.path().isEmpty() &&
           !parsed.hasQuery() && !parsed.hasFragment();
}

// Which key a line that is no "key = value" seems to be about, so it can fail safe.
QByteArray key_of_bad_line(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
    return line.left(end).toLower();
}

Settings parse_settings(const QByteArray &content, QString *problem)
{
    Settings settings;
    QByteArray section;
    int number = 0;
    QStringList faults;
    // Windows editors like to start the file with a byte-order mark.
    const QByteArray text = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    for (const QByteArray &raw : text.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = equals > 0 ? line.left(equals).trimmed().toLower() : key_of_bad_line(line);
        const QString fault = equals <= 0 ? QStringLiteral("expected \"key = value\"")
                                          : apply(settings, section, key, line.mid(equals + 1).trimmed());
        if (fault.isEmpty())
            continue;
        // Only the bad line is refused: what the user wrote correctly holds. A dictionary line
        // that cannot be read turns the service off rather than on: the user may have meant off.
        const bool dictionary = key == "dictionary";
        if (dictionary)
            settings.dictionary_base_url.clear();
        faults << QStringLiteral("hemo.ini line %1: %2; %3")
                      .arg(number)
                      .arg(fault, dictionary ? QStringLiteral("the dictionary service is off until it is corrected")
                                             : QStringLiteral("ignored"));
    }
    if (problem && !faults.isEmpty())
        *problem = faults.join(QLatin1Char('\n'));
    return settings;
}

Settings load_settings(const QString &directory, QString *problem)
{
    const auto note = [problem](const QString &line) {
        report(line);
        if (problem)
            *problem += (problem->isEmpty() ? QString() : QStringLiteral("\n")) + line;
    };
    Settings settings = read_settings_file(directory + QStringLiteral("/hemo.ini"), note);
    apply_environment(settings, note);
    read_extra_ca_file(settings, note);
    return settings;
}

}  // namespace hemo
