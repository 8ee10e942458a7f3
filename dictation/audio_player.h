#pragma once
// Plays audio bytes (MP3 or WAV) once, from memory: nothing is written to disk, so nothing can
// be deleted under the player or left behind. Reports the end of every play exactly once, as
// finished("") at the end of the audio or finished(why) when it cannot be played. Without an
// audio output device nothing could be heard, so a play ends at once with no_audio_output_message
// instead of running silently to its end.

#include <QByteArray>
#include <QMediaPlayer>
#include <QObject>
#include <QString>

namespace hemo {

inline const QString no_audio_output_message = QStringLiteral("无法播放声音：没有可用的音频输出设备");

class AudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Stops what plays (without reporting it) and starts `audio`.
    void play(const QByteArray &audio);
    void pause();
    void resume();
    // Ends the current play without reporting it.
    void stop();
    bool active() const { return active_; }

signals:
    void finished(const QString &error);

private:
    void on_status(QMediaPlayer::MediaStatus status);
    void on_error(QMediaPlayer::Error error, const QString &message);
    void end(const QString &error);
    void release_player();

    // Each play has a player of its own (with its output and source as its children): a player
    // that is handed a new source can still report an error of the old one's decoding, which
    // would then end the new play.
    QMediaPlayer *player_ = nullptr;
    bool active_ = false;
    int play_number_ = 0;  // tells a finished play's report from a later play
};

}  // namespace hemo
