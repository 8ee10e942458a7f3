#pragma once
// 保存为音频… on a worker thread: the tab's word-by-word dictation rendered with the local voice
// into a WAV file, as hemo-sheets --dictation-audio writes it. Progress and the result go to the
// window's thread by queued calls, dropped if the receiver has gone. cancel() and the
// destructor stop it before its next piece and wait for it; no file is left then.

#include "dictation/dictation_wav_file.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hemo {

class AudioExportJob {
public:
    AudioExportJob() = default;
    AudioExportJob(const AudioExportJob &) = delete;
    AudioExportJob &operator=(const AudioExportJob &) = delete;
    ~AudioExportJob();

    using Progress = std::function<void(int done, int total)>;
    using Done = std::function<void(WavFileResult result)>;

    // Starts when nothing runs; `progress` and `done` run on the application's thread unless
    // `receiver`, which owns this job, is destroyed first. `words` are GBK texts.
    void start(std::vector<std::string> words, DictationOptions options, QString path, QObject *receiver,
               Progress progress, Done done);
    // Stops the rendering; `done` follows with the cancellation.
    void cancel() { stop_.store(true); }
    bool running() const { return running_; }

private:
    bool running_ = false;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
};

}  // namespace hemo
