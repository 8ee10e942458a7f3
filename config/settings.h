#pragma once
// Deployment settings: read once at start-up from hemo.ini (in the folder settings_folder() picks:
// beside the program, the user's config folder, /etc/hemo), never written.
// Every key can be overridden by an environment variable, so tests and packagers need no file.
//
//   [services]
//   ; HEMO_DICTIONARY_URL ("off": no dictionary service, page 2 holds the offline entries)
//   dictionary = https://hanyu.baidu.com
//   ; HEMO_SPEECH_URL (empty: dictation speaks with the local voice)
//   speech = http://tts.local:8080
//   ; HEMO_EXTRA_CA_FILE
//   extra_ca_file = /etc/hemo/ca.pem
//   ; HEMO_MEANING_CACHE_DAYS (0: no meaning cache)
//   meaning_cache_days = 30
//   ; HEMO_MEANING_TIMEOUT: seconds page 2 waits for the dictionary in all (0.1 to 600)
//   meaning_timeout = 8
//   [interface]
//   ; HEMO_SHOW_DICTATION_BUTTON
//   show_dictation_button = false
//
// Comments stand on lines of their own: a value runs to the end of its line.
// A base URL is scheme (http or https), host and optional port; the services' paths and
// queries are appended to it unchanged.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace hemo {

struct Settings {
    std::string dictionary_base_url = "https://hanyu.baidu.com";  // empty: the service is off
    std::string speech_base_url;  // empty: no speech service
    QString extra_ca_file;        // empty: the system's certificates only
    std::string extra_ca_certificates;  // that file's PEM text, read once by load_settings
    int meaning_cache_days = 30;  // age up to which a cached meaning is used unasked; 0: no cache
    int meaning_timeout_ms = 8000;  // the deadline of all of a page's lookups together
    bool show_dictation_button = true;

    // The dictation button shows whenever a voice is at hand, the local one or a configured
    // service, unless the deployment turns it off.
    bool dictation_available(bool local_voice_available) const
    {
        return show_dictation_button && (local_voice_available || !speech_base_url.empty());
    }
};

// Reads `directory`/hemo.ini, then the environment. A missing file gives the defaults. A line
// that does not parse is refused alone, with one line on stderr naming it and its line number
// (also returned in `problem` when given, one line per fault): every other key holds. A refused
// dictionary line turns the dictionary service off, and so does a file that exists but cannot
// be read (no regular file of at most 1 MB): the user may have turned it off there. An
// environment value that does not parse is ignored the same way. The extra CA file is read
// here, once, when it is a regular file of at most 1 MB; otherwise it is ignored with one line.
Settings load_settings(const QString &directory, QString *problem = nullptr);

// The same rules on a file's content, for tests; `problem` is set when the content is refused.
Settings parse_settings(const QByteArray &content, QString *problem);

// Whether `url` is scheme://host[:port] (port 1 to 65535) with scheme http or https and nothing after it
// (a single trailing "/" is allowed and dropped by the parser).
bool is_service_base_url(std::string_view url);

}  // namespace hemo
