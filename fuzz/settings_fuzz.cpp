// libFuzzer target for the deployment settings file (hemo.ini): any bytes as its content.
// Checks, besides the sanitizers: accepted settings hold only usable service URLs, refused ones
// are the defaults, and the message stays one short line however long the offending line is.

#include "config/settings.h"
#include "fuzz/fuzz_checks.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using hemo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString problem;
    const hemo::Settings settings =
        hemo::parse_settings(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &problem);
    if (problem.isEmpty()) {
        check(hemo::is_service_base_url(settings.dictionary_base_url));
        check(settings.speech_base_url.empty() || hemo::is_service_base_url(settings.speech_base_url));
    } else {
        check(settings.dictionary_base_url == hemo::Settings{}.dictionary_base_url);
        check(problem.size() < 300 && !problem.contains(QLatin1Char('\n')));
    }
    return 0;
}
