#pragma once
// The server's one connection to the study record, on a thread of its own: a record is used on
// the thread that opened it, and opening it (with its checks) for every request would cost more
// than the request. Requests hand their work to this thread one at a time, so the server's own
// saves never wait on each other, only on another program (the desktop), which the record's
// busy rules cover.

#include "study/study_record.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace hemo {

class RecordKeeper {
public:
    explicit RecordKeeper(QString path);
    ~RecordKeeper();  // finishes the work handed in, then closes the record
    RecordKeeper(const RecordKeeper &) = delete;
    RecordKeeper &operator=(const RecordKeeper &) = delete;

    // Runs `work` on the record's thread and waits for it. A record that could not be opened
    // (busy, damaged) is tried again for the next work.
    void run(const std::function<void(StudyRecord &record)> &work);

private:
    void keep();

    QString path_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::deque<std::function<void(StudyRecord &)>> jobs_;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace hemo
