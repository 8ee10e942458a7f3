// Dictation in the main window: the toolbar's "听写字词" on a worker thread with the local voice
// and with a loopback fake speech service, its failures, and the "听写" tab's word-by-word panel.

#include "app/dictation/dictation_panel.h"
#include "app/main_window/main_window.h"
#include "dictation/local_voice.h"
#include "dictation/parent_speaker.h"
#include "dictation/dictation_wav_file.h"
#include "dictation/pcm_audio.h"
#include "support/text/codec.h"
#include "wordlist/word_list_loader.h"

#include "common/http_test_server.h"
#include "common/scoped_environment.h"
#include "common/wav_reading.h"
#include "common/wait_until.h"

#include <QAction>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hemo;
using namespace hemo::test;

namespace {

const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");
const QString hint = QStringLiteral("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开");

std::string mp3_fixture()
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/audio/tone.mp3"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

class DictationWindowTest : public ::testing::Test {
protected:
    // Whole dictations run to their end on machines without a sound card too, unheard.
    DictationWindowTest() { environment_.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", QByteArray("1")); }

    void open(const Settings &settings = {})
    {
        window_ = std::make_unique<MainWindow>(settings, small_list);
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        window_->show();
        ASSERT_TRUE(wait_until([this] { return !window_->word_list_loader().is_running(); }));
    }

    template <typename T>
    T *child(const char16_t *name) const
    {
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QAction *dictation_action() const { return child<QToolBar>(u"工具条1")->actions()[1]; }
    QPlainTextEdit *edit() const { return child<QPlainTextEdit>(u"编辑框_预打印文本"); }
    DictationPanel *panel() const { return child<DictationPanel>(u"面板_听写"); }
    QListWidget *words() const { return child<QListWidget>(u"列表框_听写字词"); }
    QString progress() const { return child<QLabel>(u"标签_听写进度")->text(); }
    QString status() const { return child<QLabel>(u"标签_听写状态")->text(); }
    QPushButton *button(const char16_t *name) const { return child<QPushButton>(name); }

    QStringList listed_words() const
    {
        QStringList texts;
        for (int i = 0; i < words()->count(); ++i)
            texts << words()->item(i)->text();
        return texts;
    }

    ScopedEnvironment environment_;
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
};

}  // namespace

TEST_F(DictationWindowTest, ToolbarReadsTheEditBoxWithTheLocalVoiceAndIsBusyMeanwhile)
{
    open();
    edit()->setPlainText(QStringLiteral("春天"));
    dictation_action()->trigger();
    // The click handler returned at once: the voice works on a worker, the button shows it is busy.
    EXPECT_TRUE(panel()->busy());
    EXPECT_FALSE(dictation_action()->isEnabled());
    EXPECT_FALSE(button(u"按钮_逐词听写")->isEnabled());
    dictation_action()->trigger();  // ignored while busy
    ASSERT_TRUE(wait_until([this] { return !panel()->busy(); }));
    EXPECT_TRUE(dictation_action()->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("听写结束"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u' ').toStdString();

    // What that path speaks with no network: the local voice at the toolbar's speed, real sound.
    const std::shared_ptr<const SpeechEngine> engine = speech_engine_for(Settings{});
    ASSERT_NE(engine, nullptr);
    const SpeechResult spoken = engine->speak(codec::qstring_to_gbk(hint), 1, nullptr);
    ASSERT_TRUE(spoken.error.isEmpty()) << spoken.error.toStdString();
    EXPECT_TRUE(spoken.audio.startsWith("RIFF"));
    EXPECT_GT(spoken.audio.size(), 44 + 22050);  // more than half a second of 16-bit samples
}

TEST_F(DictationWindowTest, ToolbarAsksTheConfiguredServiceAndPlaysItsAudio)
{
    const std::string mp3 = mp3_fixture();
    HttpTestServer server([&mp3](ServerConnection &c, const ReceivedRequest &) {
        c.send(http_answer("200 OK", mp3, "Content-Type: audio/mpeg\r\n"));
    });
    Settings settings;
    settings.speech_base_url = server.url("");
    open(settings);
    dictation_action()->trigger();  // the opening hint is what is spoken
    EXPECT_FALSE(dictation_action()->isEnabled());
    ASSERT_TRUE(wait_until([this] { return !panel()->busy(); }));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u' ').toStdString();
    const std::vector<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string line = requests[0].request_line;
    std::string text = "&text=";
    for (const char byte : hint.toUtf8())  // every byte escaped, digits too
        text += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper().toStdString();
    text += "&tim=0&sp=0.5 HTTP/1.1";
    EXPECT_EQ(line.rfind("GET /api/tts/streamv2?reqid=", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - text.size()), text);
}

TEST_F(DictationWindowTest, ServiceFailuresGiveAShortMessage)
{
    struct Case {
        std::string status, body;
        QString message;
    };
    const Case cases[] = {
        {"200 OK", "<html>quota</html>", QStringLiteral("听写失败：语音服务的回答不是音频")},
        {"503 Service Unavailable", "", QStringLiteral("听写失败：语音服务回答 503 Service Unavailable")},
    };
    for (const Case &c : cases) {
        HttpTestServer server([&c](ServerConnection &connection, const ReceivedRequest &) {
            connection.send(http_answer(c.status, c.body));
        });
        Settings settings;
        settings.speech_base_url = server.url("");
        messages_.clear();
        open(settings);
        dictation_action()->trigger();
        ASSERT_TRUE(wait_until([this] { return !panel()->busy(); }));
        EXPECT_EQ(messages_, QStringList{c.message});
        EXPECT_EQ(status(), c.message);
        EXPECT_TRUE(dictation_action()->isEnabled());
    }
}

TEST_F(DictationWindowTest, WithoutAnAudioOutputDictationStopsAtOnceAndOffersTheWavFile)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    environment_.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", std::nullopt);
    open();
    edit()->setPlainText(QStringLiteral("春天,夏天,秋天"));
    child<QSpinBox>(u"数值框_停顿秒数")->setValue(1);
    const std::function<void()> starts[] = {[this] { dictation_action()->trigger(); },
                                            [this] { button(u"按钮_逐词听写")->click(); }};
    for (const auto &start : starts) {
        messages_.clear();
        start();
        ASSERT_TRUE(wait_until([this] { return !panel()->busy(); }));
        ASSERT_EQ(messages_.size(), 1);
        const QStringList lines = messages_[0].split(u'\n');
        ASSERT_EQ(lines.size(), 2) << messages_[0].toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("无法播放声音：没有可用的音频输出设备"));
        // The way on from here is in the tab itself.
        EXPECT_TRUE(lines[1].contains(QStringLiteral("保存为音频")) && lines[1].contains(QStringLiteral("家长朗读")))
            << lines[1].toStdString();
        EXPECT_EQ(status(), lines[0]);
        EXPECT_TRUE(progress().isEmpty());
        EXPECT_TRUE(dictation_action()->isEnabled());
    }
}

TEST_F(DictationWindowTest, PanelListsTheWordsAsTheyWouldBePrinted)
{
    open();
    EXPECT_EQ(words()->count(), 0);  // the hint is no words
    EXPECT_FALSE(button(u"按钮_逐词听写")->isEnabled());
    EXPECT_TRUE(button(u"按钮_朗读全文")->isEnabled());
    edit()->setPlainText(QStringLiteral("春天，夏天,,  , 秋天,"));
    EXPECT_EQ(listed_words(), QStringList({QStringLiteral("1. 春天"), QStringLiteral("2. 夏天"),
                                           QStringLiteral("3. 秋天")}));
    EXPECT_TRUE(button(u"按钮_逐词听写")->isEnabled());
    EXPECT_FALSE(button(u"按钮_暂停听写")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(u"数值框_朗读遍数")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(u"数值框_停顿秒数")->value(), 5);
}

TEST_F(DictationWindowTest, WordByWordShowsOnlyTheNumberAndPausesAndStops)
{
    open();
    child<QTabWidget>(u"高级选择夹1")->setCurrentIndex(1);
    edit()->setPlainText(QStringLiteral("春天,夏天,秋天"));
    EXPECT_TRUE(words()->isVisible());
    child<QSpinBox>(u"数值框_朗读遍数")->setValue(1);
    child<QSpinBox>(u"数值框_停顿秒数")->setValue(1);
    button(u"按钮_逐词听写")->click();
    EXPECT_TRUE(panel()->busy());
    EXPECT_EQ(progress(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(words()->isVisible());  // the pupil hears the words, does not read them
    EXPECT_FALSE(dictation_action()->isEnabled());

    ASSERT_TRUE(wait_until([this] { return progress() == QStringLiteral("2 / 3"); }));
    button(u"按钮_暂停听写")->click();
    EXPECT_EQ(button(u"按钮_暂停听写")->text(), QStringLiteral("继续"));
    EXPECT_EQ(status(), QStringLiteral("已暂停"));
    QElapsedTimer held;
    held.start();
    wait_until([&] { return held.elapsed() > 2500; });
    EXPECT_EQ(progress(), QStringLiteral("2 / 3"));  // held through more than a reading and a pause
    button(u"按钮_暂停听写")->click();
    EXPECT_EQ(button(u"按钮_暂停听写")->text(), QStringLiteral("暂停"));

    button(u"按钮_停止听写")->click();
    EXPECT_FALSE(panel()->busy());  // at once
    EXPECT_TRUE(progress().isEmpty());
    EXPECT_TRUE(words()->isVisible());  // back for checking
    EXPECT_EQ(status(), QStringLiteral("听写结束"));
    EXPECT_TRUE(dictation_action()->isEnabled());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(DictationWindowTest, ClosingTheWindowDuringDictationEndsIt)
{
    for (const bool word_by_word : {false, true}) {
        open();
        edit()->setPlainText(QStringLiteral("春天来了,花开了,小鸟在唱歌"));
        word_by_word ? button(u"按钮_逐词听写")->click() : dictation_action()->trigger();
        ASSERT_TRUE(panel()->busy());
        EXPECT_EQ(window_->findChildren<DictationSession *>().size(), 1);
        window_->close();
        EXPECT_FALSE(panel()->busy());
        // The session, which owns the player and the worker, is gone even before the window is.
        EXPECT_TRUE(wait_until([this] { return window_->findChildren<DictationSession *>().isEmpty(); }));
        window_.reset();  // the session, its worker and its player go with the window
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// 家长朗读: the word the parent reads shows large (the list stays hidden), paced as the voice
// would be; at the end the answer key takes the tab, as after the voice's dictation.
TEST_F(DictationWindowTest, ParentReadingShowsEachWordLargeAndEndsWithTheKey)
{
    open();
    child<QTabWidget>(u"高级选择夹1")->setCurrentIndex(1);
    edit()->setPlainText(QStringLiteral("春天,夏天"));
    child<QSpinBox>(u"数值框_朗读遍数")->setValue(1);
    child<QSpinBox>(u"数值框_停顿秒数")->setValue(0);
    auto *word = child<QLabel>(u"标签_家长朗读字词");
    EXPECT_FALSE(word->isVisible());
    button(u"按钮_家长朗读")->click();
    EXPECT_TRUE(panel()->busy());
    EXPECT_EQ(progress(), QStringLiteral("1 / 2"));
    EXPECT_TRUE(word->isVisible());
    EXPECT_EQ(word->text(), QStringLiteral("春天"));
    EXPECT_FALSE(words()->isVisible());
    EXPECT_FALSE(button(u"按钮_逐词听写")->isEnabled());

    // The pause holds the parent's reading too.
    button(u"按钮_暂停听写")->click();
    QElapsedTimer held;
    held.start();
    wait_until([&] { return held.elapsed() > parent_reading_ms(2) + 500; });
    EXPECT_EQ(word->text(), QStringLiteral("春天"));
    button(u"按钮_暂停听写")->click();

    ASSERT_TRUE(wait_until([&] { return word->text() == QStringLiteral("夏天"); }));
    EXPECT_EQ(progress(), QStringLiteral("2 / 2"));
    ASSERT_TRUE(wait_until([this] { return !panel()->busy(); }));
    EXPECT_FALSE(word->isVisible());
    EXPECT_TRUE(child<QWidget>(u"面板_答案")->isVisible()) << "the key, to check the words";
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

// A parent needs no voice: with none, 家长朗读 still works where the voice's buttons cannot.
TEST(DictationPanelWithoutVoice, ParentReadingNeedsNoVoice)
{
    QPlainTextEdit edit;
    Notifier notifier;
    DictationPanel panel(nullptr, &edit, notifier);
    edit.setPlainText(QStringLiteral("春天"));
    const auto button = [&panel](const char *name) { return panel.findChild<QPushButton *>(QString::fromUtf8(name)); };
    EXPECT_FALSE(button("按钮_逐词听写")->isEnabled());
    EXPECT_TRUE(button("按钮_家长朗读")->isEnabled());
    panel.start_parent_reading();
    EXPECT_TRUE(panel.busy());
    panel.stop();
    EXPECT_FALSE(panel.busy());
}

// 保存为音频… writes the same WAV file as hemo-sheets --dictation-audio, of the tab's words and
// settings, and can be cancelled, leaving no file.
TEST_F(DictationWindowTest, SaveAudioWritesTheDictationAsTheCommandLineDoes)
{
    if (!local_voice_available())
        GTEST_SKIP() << "no local voice";
    open();
    const QTemporaryDir folder;
    QString chosen = folder.filePath(QStringLiteral("听写"));
    panel()->set_save_dialog([&chosen](QWidget *, const QString &suggested) {
        EXPECT_TRUE(suggested.endsWith(QStringLiteral("听写.wav"))) << suggested.toStdString();
        return chosen;
    });
    edit()->setPlainText(QStringLiteral("春天,夏天"));
    child<QSpinBox>(u"数值框_朗读遍数")->setValue(3);
    child<QSpinBox>(u"数值框_停顿秒数")->setValue(2);
    button(u"按钮_保存为音频")->click();
    EXPECT_TRUE(panel()->saving_audio());
    EXPECT_EQ(button(u"按钮_保存为音频")->text(), QStringLiteral("取消保存"));
    ASSERT_TRUE(wait_until([this] { return !panel()->saving_audio(); }));
    const QString saved = chosen + QStringLiteral(".wav");
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("已保存为音频"))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].endsWith(QDir::toNativeSeparators(saved))) << messages_[0].toStdString();

    DictationOptions options;
    options.repeat = 3;
    options.pause_ms = 2000;
    options.speed_choice = 1;
    const QString expected = folder.filePath(QStringLiteral("expected.wav"));
    ASSERT_TRUE(write_dictation_wav(expected, {codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("夏天")}, options).error.isEmpty());
    // The same file as the command line's: its form, rate and length (eSpeak's readings may
    // differ by a sample or two from one run of the voice to the next).
    const WavContent written = read_wav_file(saved), command_line = read_wav_file(expected);
    EXPECT_EQ(written.form, command_line.form);
    EXPECT_EQ(written.sample_rate, command_line.sample_rate);
    EXPECT_EQ(written.data_size, written.samples.size() * 2) << "sizes written back";
    EXPECT_NEAR(written.seconds(), command_line.seconds(), 0.01);
    EXPECT_GT(written.seconds(), 3 * 2 * 0.3 + 2.0) << "three readings of each word and the pause";

    // Cancelled at once: no file, and it says so.
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("春天%1").arg(i);
    edit()->setPlainText(many.join(u','));
    chosen = folder.filePath(QStringLiteral("cancelled.wav"));
    messages_.clear();
    button(u"按钮_保存为音频")->click();
    button(u"按钮_保存为音频")->click();
    ASSERT_TRUE(wait_until([this] { return !panel()->saving_audio(); }));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(status(), QStringLiteral("已取消保存音频"));
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}
