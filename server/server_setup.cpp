/*
 * Builds a web server configuration from the desktop's settings file and data folder, and words
 * the warning shown when the listening address is not loopback.
 */
#include "server/server_setup.h"

#include "config/folders.h"
#include "config/settings.h"
#include "study/study_record.h"

#include <QFile>

namespace hemo {

WebServerConfig desktop_server_config(const QString &program_folder)
{
    const Settings settings = load_settings(settings_folder(program_folder));
    WebServerConfig config;
    config.record_path = default_study_record_path();
    config.data_folder = data_folder(program_folder);
    // The speech engine gets the settings' base URL and extra CA certificates. The CA file name is
    // converted with QFile::encodeName for the local file system.
    config.engine = make_speech_engine({settings.speech_base_url,
                                        QFile::encodeName(settings.extra_ca_file).toStdString(),
                                        settings.extra_ca_certificates});
    // The desktop's 听写 tab starts at these readings, pause and speed.
    config.dictation = DictationOptions{};
    return config;
}

QString network_warning(const std::string &address)
{
    if (is_loopback_address(address))
        return {};
    return QStringLiteral("警告：%1 可从网络访问，同一网络上的任何人都能打开配对页面。")
        .arg(QString::fromStdString(address));
}

}  // namespace hemo
