// Word-by-word dictation: the plan, the pacer over a fake speaker with fixed-length utterances,
// the player under the offscreen platform (without a sound card it says so), and whole sessions with the real
// local voice.

#include "dictation/audio_player.h"
#include "dictation/dictation_pacer.h"
#include "dictation/dictation_session.h"
#include "dictation/speech_engine.h"

#include "common/folder_tree.h"
#include "common/gbk.h"
#include "common/http_test_server.h"
#include "common/scoped_environment.h"
#include "common/wait_until.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hemo;
using hemo::test::gbk;
using hemo::test::wait_until;

namespace {

// Reads every word in exactly `length_ms` and logs what it was asked, with the time.
class FakeSpeaker : public Speaker {
public:
    explicit FakeSpeaker(int length_ms) : length_ms_(length_ms)
    {
        utterance_.setSingleShot(true);
        connect(&utterance_, &QTimer::timeout, this, [this] {
            log << QStringLiteral("end %1").arg(current_);
            ends_ms.push_back(clock.elapsed());
            Q_EMIT spoken(fail_on == current_ ? QStringLiteral("坏了") : QString());
        });
        clock.start();
    }
    void speak(int index) override
    {
        current_ = index;
        log << QStringLiteral("say %1").arg(index);
        starts_ms.push_back(clock.elapsed());
        utterance_.start(length_ms_);
    }
    void pause() override
    {
        log << QStringLiteral("pause");
        left_ms_ = utterance_.remainingTime();
        utterance_.stop();
    }
    void resume() override
    {
        log << QStringLiteral("resume");
        utterance_.start(left_ms_);
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        utterance_.stop();
    }

    QStringList log;
    std::vector<qint64> starts_ms, ends_ms;
    QElapsedTimer clock;
    int fail_on = -1;

private:
    int length_ms_;
    int current_ = -1;
    int left_ms_ = 0;
    QTimer utterance_;
};

struct PacerRun {
    QStringList words;  // "2 / 3" as each word starts
    std::optional<QString> finished;
};

void follow(DictationPacer &pacer, PacerRun &run)
{
    QObject::connect(&pacer, &DictationPacer::word_started,
                     [&run](int number, int count) { run.words << QStringLiteral("%1 / %2").arg(number).arg(count); });
    QObject::connect(&pacer, &DictationPacer::finished, [&run](const QString &error) { run.finished = error; });
}

// Lets events run for a while, for tests that check that nothing happens.
void idle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    wait_until([&] { return clock.elapsed() >= ms; });
}

std::string plan_text(const std::vector<DictationStep> &plan)
{
    std::string text;
    for (const DictationStep &step : plan) {
        // Appended in steps: GCC 12 warns of a false overlap on "w" + std::to_string(…).
        text += step.word >= 0 ? 'w' : 's';
        text += std::to_string(step.word >= 0 ? step.word : step.silence_ms);
        text += ' ';
    }
    return text;
}

QByteArray mp3_fixture()
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/audio/tone.mp3"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace

TEST(DictationPlan, WordsAreReadRepeatedlyWithGapsAndPauses)
{
    struct Case {
        int words;
        DictationOptions options;
        std::string plan;
    };
    const Case cases[] = {
        {3, {2, 5000, 1000, 1}, "w0 s1000 w0 s5000 w1 s1000 w1 s5000 w2 s1000 w2 "},
        {2, {1, 0, 1000, 1}, "w0 w1 "},
        {1, {3, 5000, 0, 1}, "w0 w0 w0 "},
        {0, {2, 5000, 1000, 1}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plan_text(make_dictation_plan(c.words, c.options)), c.plan);

    const std::vector<std::string> typed = {gbk("春天"), "", gbk(" 夏天\u3000"), "  ", gbk("秋\n天")};
    EXPECT_EQ(words_to_read(typed), (std::vector<std::string>{gbk("春天"), gbk("夏天"), gbk("秋\n天")}));
}

TEST(DictationPacer, ReadsEachWordTwiceThenPausesBeforeTheNext)
{
    FakeSpeaker speaker(40);
    DictationOptions options{2, 300, 100, 1};
    DictationPacer pacer(&speaker, 3, options);
    PacerRun run;
    follow(pacer, run);
    pacer.start();
    ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
    EXPECT_EQ(*run.finished, QString());
    EXPECT_FALSE(pacer.running());
    EXPECT_EQ(run.words, QStringList({QStringLiteral("1 / 3"), QStringLiteral("2 / 3"), QStringLiteral("3 / 3")}));
    EXPECT_EQ(speaker.log.join(QLatin1Char(',')),
              QStringLiteral("say 0,end 0,say 0,end 0,say 1,end 1,say 1,end 1,say 2,end 2,say 2,end 2"));
    // The silences lie between the readings: a gap within a word, the longer pause between words
    // (Qt's coarse timers may fire up to 5 % early).
    ASSERT_EQ(speaker.starts_ms.size(), 6u);
    EXPECT_GE(speaker.starts_ms[1] - speaker.ends_ms[0], 90);
    EXPECT_GE(speaker.starts_ms[2] - speaker.ends_ms[1], 270);
}

TEST(DictationPacer, PauseHoldsInAReadingAndInASilenceThenContinues)
{
    FakeSpeaker speaker(60);
    DictationPacer pacer(&speaker, 2, {1, 200, 0, 1});
    PacerRun run;
    follow(pacer, run);
    pacer.start();
    pacer.pause();  // in the first reading
    EXPECT_TRUE(pacer.paused());
    idle(250);
    EXPECT_EQ(speaker.log, QStringList({QStringLiteral("say 0"), QStringLiteral("pause")}));
    pacer.resume();
    ASSERT_TRUE(wait_until([&] { return speaker.log.contains(QStringLiteral("end 0")); }));
    pacer.pause();  // in the silence between the words: the speaker is not involved
    idle(400);
    EXPECT_EQ(speaker.log.size(), 4);
    EXPECT_FALSE(run.finished);
    pacer.resume();
    ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
    EXPECT_EQ(speaker.log.join(QLatin1Char(',')), QStringLiteral("say 0,pause,resume,end 0,say 1,end 1"));
    EXPECT_EQ(run.words.size(), 2);
}

TEST(DictationPacer, StopEndsAtOnceAndFailuresEndTheDictation)
{
    for (const bool paused : {false, true}) {
        FakeSpeaker speaker(50);
        DictationPacer pacer(&speaker, 3, {2, 100, 0, 1});
        PacerRun run;
        follow(pacer, run);
        pacer.start();
        ASSERT_TRUE(wait_until([&] { return speaker.log.size() >= 3; }));
        if (paused)
            pacer.pause();
        pacer.stop();
        ASSERT_TRUE(run.finished.has_value());  // at once, not after the reading
        EXPECT_EQ(*run.finished, QString());
        EXPECT_FALSE(pacer.running());
        const qsizetype logged = speaker.log.size();
        EXPECT_EQ(speaker.log.last(), QStringLiteral("stop"));
        idle(200);
        EXPECT_EQ(speaker.log.size(), logged);  // nothing more is read
    }

    FakeSpeaker failing(20);
    failing.fail_on = 1;
    DictationPacer pacer(&failing, 3, {2, 0, 0, 1});
    PacerRun run;
    follow(pacer, run);
    pacer.start();
    ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
    EXPECT_EQ(*run.finished, QStringLiteral("坏了"));
    EXPECT_EQ(failing.log.join(QLatin1Char(',')), QStringLiteral("say 0,end 0,say 0,end 0,say 1,end 1"));
}

TEST(AudioPlayer, PlaysToTheEndOrReportsWhyAndWritesNothing)
{
    // User folders of this test's own, set before the first player of the process starts: the
    // player may write to none of them, nor beside the program. The sound server, which starts
    // on the first connection, keeps its own folder ("pulse") in some of them, and the media
    // backend its plug-in registry ("gstreamer-1.0") in the cache: not ours.
    QTemporaryDir own;
    test::ScopedEnvironment environment;
    QStringList folders = {QStringLiteral(HEMO_BIN_DIR)};
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "TMPDIR"}) {
        folders << own.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(folders.last()));
        environment.set(name, folders.last().toLocal8Bit());
    }
    QFile::setPermissions(own.filePath(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(QDir::tempPath(), folders.last());
    const QStringList not_ours = {QStringLiteral("pulse"), QStringLiteral("gstreamer-1.0")};
    QStringList before;
    for (const QString &folder : folders)
        before << test::folder_tree(folder, not_ours);
    // Played even without a sound card, so the whole play runs on every machine.
    environment.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", QByteArray("1"));

    const QByteArray wav = LocalSpeechEngine().speak(gbk("春天"), 5, nullptr).audio;
    ASSERT_FALSE(wav.isEmpty());
    const std::pair<QByteArray, bool> cases[] = {
        {mp3_fixture(), true},
        {wav, true},
        {QByteArray("<html>not audio</html>"), false},
        {QByteArray(), false},
    };
    AudioPlayer player;
    std::optional<QString> result;
    QObject::connect(&player, &AudioPlayer::finished, [&](const QString &error) {
        EXPECT_FALSE(result.has_value()) << "reported twice";
        result = error;
    });
    for (const auto &[audio, playable] : cases) {
        SCOPED_TRACE(audio.left(8).toHex().toStdString());
        result.reset();
        player.play(audio);
        ASSERT_TRUE(wait_until([&] { return result.has_value(); })) << "neither end nor error";
        EXPECT_EQ(result->isEmpty(), playable) << result->toStdString();
        EXPECT_FALSE(player.active());
        idle(50);  // a second report would show here
    }
    // Stopped or replaced plays are not reported; the last one is.
    result.reset();
    player.play(mp3_fixture());
    player.stop();
    idle(100);
    EXPECT_FALSE(result.has_value());
    player.play(mp3_fixture());
    player.play(wav);
    ASSERT_TRUE(wait_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QString());

    // Played from memory: nothing was written.
    for (qsizetype i = 0; i < folders.size(); ++i)
        EXPECT_EQ(test::folder_tree(folders[i], not_ours).toStdString(), before[i].toStdString())
            << folders[i].toStdString();
}

TEST(AudioPlayer, WithoutAnAudioOutputEveryPlayEndsAtOnceSayingSo)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    test::ScopedEnvironment environment;
    environment.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", std::nullopt);
    AudioPlayer player;
    QStringList reports;
    QObject::connect(&player, &AudioPlayer::finished, [&](const QString &error) { reports << error; });
    player.play(LocalSpeechEngine().speak(gbk("春天"), 5, nullptr).audio);
    player.pause(); // nothing to pause: no harm
    player.resume();
    ASSERT_TRUE(wait_until([&] { return !reports.isEmpty(); }));
    idle(50);
    EXPECT_EQ(reports, QStringList{QStringLiteral("无法播放声音：没有可用的音频输出设备")});
    EXPECT_FALSE(player.active());
}

TEST(DictationSession, WithoutAnAudioOutputTheDictationStopsAtTheFirstWordSayingSo)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    test::ScopedEnvironment environment;
    environment.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", std::nullopt);
    DictationSession session(std::make_shared<LocalSpeechEngine>(), {gbk("春天"), gbk("秋天")}, {2, 0, 0, 5});
    PacerRun run;
    follow(session.pacer(), run);
    session.pacer().start();
    ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
    EXPECT_EQ(*run.finished, no_audio_output_message);
    EXPECT_EQ(run.words, QStringList{QStringLiteral("1 / 2")});
}

TEST(DictationSession, LocalVoiceReadsWordByWordToTheEnd)
{
    test::ScopedEnvironment environment;
    environment.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", QByteArray("1")); // heard or not, it runs to the end
    // With no gap and no pause each reading starts as the one before reports its end.
    for (const DictationOptions &options : {DictationOptions{2, 200, 100, 5}, DictationOptions{3, 0, 0, 5}}) {
        DictationSession session(std::make_shared<LocalSpeechEngine>(), {gbk("春天"), gbk("秋天")}, options);
        PacerRun run;
        follow(session.pacer(), run);
        session.pacer().start();
        ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
        EXPECT_EQ(*run.finished, QString());
        EXPECT_EQ(run.words, QStringList({QStringLiteral("1 / 2"), QStringLiteral("2 / 2")}));
    }
}

TEST(DictationSession, ServiceFailuresEndTheDictationWithTheReason)
{
    hemo::test::HttpTestServer server([](hemo::test::ServerConnection &c, const hemo::test::ReceivedRequest &) {
        c.send(hemo::test::http_answer("200 OK", "<html>busy</html>"));
    });
    auto engine = std::make_shared<ServiceSpeechEngine>(SpeechService{server.url(""), {}, {}});
    DictationSession session(engine, {gbk("春天"), gbk("秋天")}, {2, 200, 100, 1});
    PacerRun run;
    follow(session.pacer(), run);
    session.pacer().start();
    ASSERT_TRUE(wait_until([&] { return run.finished.has_value(); }));
    EXPECT_EQ(*run.finished, QStringLiteral("语音服务的回答不是音频"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(DictationSession, DestroyedWhileTheServiceIsSlowEndsItsWorker)
{
    hemo::test::HttpTestServer server([](hemo::test::ServerConnection &c, const hemo::test::ReceivedRequest &) {
        c.pause(std::chrono::seconds(30));
    });
    auto engine = std::make_shared<ServiceSpeechEngine>(SpeechService{server.url(""), {}, {}});
    PacerRun run;
    {
        DictationSession session(engine, {gbk("春天")}, {2, 200, 100, 1});
        follow(session.pacer(), run);
        session.pacer().start();
        ASSERT_TRUE(wait_until([&] { return server.requests().size() == 1; }));
    }  // cancels the request and joins the worker; a hang here fails the test by its time-out
    idle(100);
    EXPECT_FALSE(run.finished.has_value());  // nothing arrives from the destroyed session
}
