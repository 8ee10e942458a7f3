// libFuzzer target for the deployment settings file (hemo.ini): any bytes as its content.
// Checks, besides the sanitizers: whatever is accepted holds only usable service URLs (or the
// dictionary off) and a deadline in range, and each refused line gives one short message line.

#include "config/settings.h"
#include "fuzz/fuzz_checks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using hemo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString problem;
    const hemo::Settings settings =
        hemo::parse_settings(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &problem);
    check(settings.dictionary_base_url.empty() || hemo::is_service_base_url(settings.dictionary_base_url));
    check(settings.speech_base_url.empty() || hemo::is_service_base_url(settings.speech_base_url));
    check(settings.meaning_timeout_ms >= 100 && settings.meaning_timeout_ms <= 600000);
    for (const QString &line : problem.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        check(line.size() < 300 && line.startsWith(QStringLiteral("hemo.ini line ")));
    return 0;
}
