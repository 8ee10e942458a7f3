#pragma once
// A server over the desktop's own files: the study record in the data folder, the shipped word
// list, and the voice and dictation pace the desktop uses.

#include "server/web_server.h"

namespace hemo {

// `program_folder` decides where data/ and hemo.ini are found, as for the desktop.
WebServerConfig desktop_server_config(const QString &program_folder);

// The one-line warning for an address that others on the network can reach; empty for loopback.
QString network_warning(const std::string &address);

}  // namespace hemo
