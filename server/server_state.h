#pragma once
// What the routes of one server share: its settings, pairing, sessions, the word audio and the
// lessons, and the one door to the study record.

#include "server/lesson_listing.h"
#include "server/pairing.h"
#include "server/record_keeper.h"
#include "server/sessions.h"
#include "server/web_server.h"
#include "server/word_audio.h"
#include "study/study_record.h"

#include <httplib.h>

#include <memory>
#include <mutex>
#include <thread>

namespace hemo {

struct ServerState {
    explicit ServerState(WebServerConfig settings);

    WebServerConfig config;
    Pairing pairing;
    Sessions sessions;
    WordAudio audio;
    std::vector<ServerLesson> lessons;
    RecordKeeper record;
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    std::mutex pdf_mutex;  // sheets are made one at a time: each takes tens of megabytes
};

// Registers every route on the server.
void add_page_routes(ServerState &state);
void add_study_routes(ServerState &state);
void add_word_routes(ServerState &state);

}  // namespace hemo
