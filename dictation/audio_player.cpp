#include "dictation/audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace hemo {
namespace {

// Without an output device the media backend plays into nothing and reports a normal end.
// HEMO_PLAY_WITHOUT_AUDIO_OUTPUT=1 keeps that silent play, for tests of whole dictations on
// machines without a sound card.
bool audio_output_available()
{
    return !QMediaDevices::audioOutputs().isEmpty() ||
           qEnvironmentVariableIntValue("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT") == 1;
}

}  // namespace

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent) {}

AudioPlayer::~AudioPlayer()
{
    release_player();
}

void AudioPlayer::play(const QByteArray &audio)
{
    release_player();
    ++play_number_;
    if (!audio_output_available()) {
        active_ = true;
        end(no_audio_output_message);
        return;
    }
    player_ = new QMediaPlayer(this);
    player_->setAudioOutput(new QAudioOutput(player_));
    auto *source = new QBuffer(player_);
    source->setData(audio);
    source->open(QIODevice::ReadOnly);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayer::on_status);
    connect(player_, &QMediaPlayer::errorOccurred, this, &AudioPlayer::on_error);
    active_ = true;
    // The name only tells the player which kind of data to expect.
    const bool wav = audio.startsWith("RIFF");
    player_->setSourceDevice(source, QUrl(wav ? QStringLiteral("dictation.wav") : QStringLiteral("dictation.mp3")));
    player_->play();
}

void AudioPlayer::pause()
{
    if (active_ && player_)
        player_->pause();
}

void AudioPlayer::resume()
{
    if (active_ && player_)
        player_->play();
}

void AudioPlayer::stop()
{
    active_ = false;
    ++play_number_;
    release_player();
}

void AudioPlayer::on_status(QMediaPlayer::MediaStatus status)
{
    if (sender() != player_)
        return;  // an earlier play's player, reporting late
    if (status == QMediaPlayer::EndOfMedia)
        end({});
    else if (status == QMediaPlayer::InvalidMedia)
        end(player_->errorString().isEmpty() ? QStringLiteral("无法播放") : player_->errorString());
}

void AudioPlayer::on_error(QMediaPlayer::Error error, const QString &message)
{
    if (sender() != player_)
        return;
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
        release_player();
        Q_EMIT finished(error);
    });
}

void AudioPlayer::release_player()
{
    QMediaPlayer *player = std::exchange(player_, nullptr);
    if (!player)
        return;
    player->disconnect(this);
    player->stop();
    player->setSourceDevice(nullptr);
    player->deleteLater();  // with its output and source, once it has returned from any signal
}

}  // namespace hemo
