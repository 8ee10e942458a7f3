#pragma once
// The parent reads instead of a voice (家长朗读): with no speakers at hand the window shows the
// word to the parent, who reads it aloud. Each reading lasts as long as a parent takes to say
// the word clearly, so the pacer's readings, gaps and writing pauses run as with a voice.

#include "dictation/speaker.h"

#include <QElapsedTimer>
#include <QTimer>

#include <string>
#include <vector>

namespace hemo {

// How long reading a word of `characters` characters aloud takes: a breath and a clear syllable
// for each character.
int parent_reading_ms(int characters);

class ParentSpeaker : public Speaker {
    Q_OBJECT
public:
    // `reading_ms`: each word's reading time, in the words' order.
    explicit ParentSpeaker(std::vector<int> reading_ms, QObject *parent = nullptr);

    void speak(int index) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    std::vector<int> reading_ms_;
    QTimer reading_;
    QElapsedTimer since_start_;
    int left_ms_ = 0;  // of a reading held by a pause
};

}  // namespace hemo
