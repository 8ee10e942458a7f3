#pragma once
// Runs a dictation plan over a speaker on the application's thread: reads, waits, moves on;
// holds on pause, ends at once on stop. Owns nothing but its timer; the speaker is borrowed.

#include "dictation/dictation_plan.h"
#include "dictation/speaker.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace hemo {

class DictationPacer : public QObject {
    Q_OBJECT
public:
    DictationPacer(Speaker *speaker, int word_count, const DictationOptions &options, QObject *parent = nullptr);

    void start();
    void pause();
    void resume();
    // Ends the dictation at once; `finished("")` follows right away.
    void stop();

    bool running() const { return running_; }
    bool paused() const { return paused_; }

signals:
    // Word `number` of `count` (counting from 1) is about to be read for the first time.
    void word_started(int number, int count);
    // The dictation ended: read to the end or stopped (empty `error`), or failed.
    void finished(const QString &error);

private:
    void run_step();
    void step_done(const QString &error);
    void finish(const QString &error);

    QPointer<Speaker> speaker_;
    int word_count_;
    std::vector<DictationStep> plan_;
    size_t next_ = 0;
    int announced_word_ = -1;
    bool running_ = false;
    bool paused_ = false;
    bool in_silence_ = false;
    bool held_ = false;
    int silence_left_ms_ = 0;
    QTimer silence_;
};

}  // namespace hemo
