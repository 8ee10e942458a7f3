#include "dictation/audio_player.h"

#include <QTimer>
#include <QUrl>

namespace hemo {

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent)
{
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayer::on_status);
    connect(&player_, &QMediaPlayer::errorOccurred, this, &AudioPlayer::on_error);
}

AudioPlayer::~AudioPlayer()
{
    player_.disconnect(this);
    release_source();
}

void AudioPlayer::play(const QByteArray &audio)
{
    release_source();
    ++play_number_;
    source_ = std::make_unique<QBuffer>();
    source_->setData(audio);
    source_->open(QIODevice::ReadOnly);
    active_ = true;
    // The name only tells the player which kind of data to expect.
    const bool wav = audio.startsWith("RIFF");
    player_.setSourceDevice(source_.get(), QUrl(wav ? QStringLiteral("dictation.wav") : QStringLiteral("dictation.mp3")));
    player_.play();
}

void AudioPlayer::pause()
{
    if (active_)
        player_.pause();
}

void AudioPlayer::resume()
{
    if (active_)
        player_.play();
}

void AudioPlayer::stop()
{
    active_ = false;
    ++play_number_;
    release_source();
}

void AudioPlayer::on_status(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        end({});
    else if (status == QMediaPlayer::InvalidMedia)
        end(player_.errorString().isEmpty() ? QStringLiteral("无法播放") : player_.errorString());
}

void AudioPlayer::on_error(QMediaPlayer::Error error, const QString &message)
{
    if (error != QMediaPlayer::NoError)
        end(message.isEmpty() ? QStringLiteral("无法播放") : message);
}

void AudioPlayer::end(const QString &error)
{
    if (!active_)
        return;
    active_ = false;
    // Reported once the player has returned from its own signal, so whoever listens may start
    // the next play at once; a play stopped or replaced meanwhile is not reported.
    QTimer::singleShot(0, this, [this, error, play = play_number_] {
        if (play != play_number_)
            return;
        release_source();
        Q_EMIT finished(error);
    });
}

void AudioPlayer::release_source()
{
    player_.stop();
    player_.setSourceDevice(nullptr);
    source_.reset();
}

}  // namespace hemo
