#pragma once
// hemo-server's core, also started inside the desktop program: the study loop for the family's
// phones and tablets. Listens on 127.0.0.1 unless told otherwise; a browser pairs with the code
// shown where the server runs and then works with the same study record as the desktop.

#include "dictation/dictation_plan.h"
#include "dictation/speech_engine.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hemo {

class Pairing;
class Sessions;
struct ServerState;

struct WebServerConfig {
    std::string address = "127.0.0.1";
    int port = 8080;              // 0: any free port
    QString record_path;          // the study record
    QString data_folder;          // where the shipped word list lives
    std::shared_ptr<const SpeechEngine> engine;  // null: no voice
    DictationOptions dictation;   // readings, pause and speed, as the desktop's dictation
    size_t workers = 8;
    size_t waiting_connections = 64;
    std::chrono::milliseconds read_timeout{5000};
    std::chrono::milliseconds write_timeout{5000};
    QString tls_certificate;      // both set: HTTPS
    QString tls_key;
    std::function<void(const QString &line)> log;  // locks and failures; may be empty
};

// Bodies larger than this are refused with 413.
inline constexpr size_t server_body_limit = 64 * 1024;

// Whether `address` reaches only this computer.
bool is_loopback_address(const std::string &address);

class WebServer {
public:
    explicit WebServer(WebServerConfig config);
    ~WebServer();  // stops
    WebServer(const WebServer &) = delete;
    WebServer &operator=(const WebServer &) = delete;

    // Binds and serves on a thread of its own. False, with the reason, when it cannot.
    bool start(QString *error = nullptr);
    void stop();
    bool running() const;

    int port() const { return port_; }
    // "http://127.0.0.1:8080/"
    QString url() const;
    Pairing &pairing();
    Sessions &sessions();

private:
    std::unique_ptr<ServerState> state_;
    int port_ = 0;
};

}  // namespace hemo
