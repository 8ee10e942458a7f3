/*
 * Builds the dictation tab and drives one DictationSession at a time. The buttons start a
 * whole-text reading, a word-by-word dictation or a parent-paced one through run(), which wires
 * the session's pacer to show_word_started and finished. busy() is whether session_ is set, and
 * show_state() derives every control's visibility and enabled state from that, from the word list
 * and from the audio job. finished() hands the session to deleteLater and restores the list.
 * Saving audio runs beside this through AudioExportJob, whose queued result comes back to
 * audio_saved().
 */
#include "app/dictation/dictation_panel.h"

#include "copybook/print_request.h"
#include "dictation/audio_player.h"
#include "dictation/local_voice.h"
#include "dictation/parent_speaker.h"
#include "support/text/codec.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>

namespace hemo {
namespace {

QPushButton *make_button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Sizes the font in pixels, so the 96-pixel word for the parent keeps that height whatever point
// size the system font has.
QLabel *make_label(const QString &name, int pixel_size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixel_size);
    label->setFont(font);
    return label;
}

// The first line goes to the status line as well. Without a sound output nothing can be heard
// here, but the same dictation can be played elsewhere from a WAV file, or read by a parent.
QString failure_text(const QString &error)
{
    // Only an exact match with no_audio_output_message gets the two-way hint; every other error is
    // shown as "听写失败：" followed by it.
    if (error == no_audio_output_message)
        return error + QStringLiteral("\n可点“保存为音频…”把听写存为 WAV 文件，在手机或教室音箱上播放；"
                                      "或点“家长朗读”，由家长读给孩子听。");
    return QStringLiteral("听写失败：%1").arg(error);
}

QString show_wav_save_dialog(QWidget *parent, const QString &suggested)
{
    // QFileDialog returns an empty string when the user cancels, which save_audio treats as giving
    // up.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存为音频"), suggested,
                                        QStringLiteral("WAV 音频 (*.wav)"));
}

}  // namespace

std::shared_ptr<const SpeechEngine> speech_engine_for(const Settings &settings)
{
    // encodeName turns the CA file path into the local 8-bit file-name encoding before it becomes
    // a std::string.
    return make_speech_engine({settings.speech_base_url, QFile::encodeName(settings.extra_ca_file).toStdString(),
                               settings.extra_ca_certificates});
}

DictationPanel::DictationPanel(std::shared_ptr<const SpeechEngine> engine, QPlainTextEdit *source,
                               Notifier &notifier, QWidget *parent)
    : QWidget(parent), engine_(std::move(engine)), source_(source), notifier_(notifier),
      save_dialog_(show_wav_save_dialog)
{
    setObjectName(QStringLiteral("面板_听写"));
    // Checked once here; save_audio and show_state read the stored answer later.
    local_voice_ = local_voice_available();
    make_controls();
    // Keeps the list in step with the edit box; the direct call after it fills the list before the
    // first show_state.
    connect(source_, &QPlainTextEdit::textChanged, this, &DictationPanel::refresh_words);
    refresh_words();
    show_state();
    // show_state also disables the voice-driven buttons, since engine_ converts to false.
    if (!engine_)
        status_->setText(QStringLiteral("没有可用的语音：请安装 eSpeak NG 或在 hemo.ini 中配置语音服务"));
}

void DictationPanel::make_controls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("要听写的字词（来自“字帖”页的编辑框）："), this));
    words_ = new QListWidget(this);
    words_->setObjectName(QStringLiteral("列表框_听写字词"));
    words_->setSelectionMode(QAbstractItemView::NoSelection);
    // Hidden during a word-by-word dictation without the controls below moving up.
    QSizePolicy policy = words_->sizePolicy();
    // Keeps the list's space in the layout while it is hidden, so nothing below it jumps.
    policy.setRetainSizeWhenHidden(true);
    words_->setSizePolicy(policy);
    layout->addWidget(words_, 1);
    layout->addWidget(make_settings_row());
    layout->addWidget(make_buttons_row());
    progress_ = make_label(QStringLiteral("标签_听写进度"), 40, this);
    progress_->setAlignment(Qt::AlignCenter);
    layout->addWidget(progress_);
    parent_word_ = make_label(QStringLiteral("标签_家长朗读字词"), 96, this);
    parent_word_->setAlignment(Qt::AlignCenter);
    parent_word_->hide();
    layout->addWidget(parent_word_);
    status_ = make_label(QStringLiteral("标签_听写状态"), 14, this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
}

QWidget *DictationPanel::make_settings_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    repeat_ = new QSpinBox(row);
    repeat_->setObjectName(QStringLiteral("数值框_朗读遍数"));
    repeat_->setRange(1, 9);
    // chosen_options multiplies the pause by 1000, so the default 5 s becomes pause_ms 5000.
    repeat_->setValue(2);
    repeat_->setSuffix(QStringLiteral(" 遍"));
    pause_ = new QSpinBox(row);
    pause_->setObjectName(QStringLiteral("数值框_停顿秒数"));
    pause_->setRange(0, 60);
    pause_->setValue(5);
    pause_->setSuffix(QStringLiteral(" 秒"));
    speed_ = new QComboBox(row);
    speed_->setObjectName(QStringLiteral("组合框_语速"));
    const QString speeds[] = {QStringLiteral("1 最慢"), QStringLiteral("2 较慢"), QStringLiteral("3 正常"),
                              QStringLiteral("4 较快"), QStringLiteral("5 最快")};
    // Each item carries its number 1–5 as data; currentData() returns that number as the
    // speed_choice, never the label.
    for (int choice = 1; choice <= 5; ++choice)
        speed_->addItem(speeds[choice - 1], choice);
    layout->addWidget(new QLabel(QStringLiteral("每个字词读"), row));
    layout->addWidget(repeat_);
    layout->addWidget(new QLabel(QStringLiteral("字词之间停顿"), row));
    layout->addWidget(pause_);
    layout->addWidget(new QLabel(QStringLiteral("语速"), row));
    layout->addWidget(speed_);
    layout->addStretch(1);
    return row;
}

QWidget *DictationPanel::make_buttons_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    read_all_ = make_button(QStringLiteral("按钮_朗读全文"), QStringLiteral("朗读全文"), row);
    word_by_word_button_ = make_button(QStringLiteral("按钮_逐词听写"), QStringLiteral("逐词听写"), row);
    parent_button_ = make_button(QStringLiteral("按钮_家长朗读"), QStringLiteral("家长朗读"), row);
    parent_button_->setToolTip(QStringLiteral("没有音箱时：逐个显示字词，由家长读给孩子听，停顿和对答案与逐词听写相同"));
    pause_button_ = make_button(QStringLiteral("按钮_暂停听写"), QStringLiteral("暂停"), row);
    stop_button_ = make_button(QStringLiteral("按钮_停止听写"), QStringLiteral("停止"), row);
    save_audio_button_ = make_button(QStringLiteral("按钮_保存为音频"), QStringLiteral("保存为音频…"), row);
    save_audio_button_->setToolTip(QStringLiteral("把逐词听写（遍数、停顿、语速照上面的设置）存为 WAV 文件，在手机或教室音箱上播放"));
    for (QPushButton *button : {read_all_, word_by_word_button_, parent_button_, pause_button_, stop_button_})
        layout->addWidget(button);
    layout->addStretch(1);
    // Added after the stretch, so this button sits alone at the right end.
    layout->addWidget(save_audio_button_);
    connect(parent_button_, &QPushButton::clicked, this, &DictationPanel::start_parent_reading);
    connect(save_audio_button_, &QPushButton::clicked, this, &DictationPanel::save_audio);
    connect(read_all_, &QPushButton::clicked, this, [this] {
        // Reads the whole edit text converted to GBK, not the split word list.
        read_text(codec::qstring_to_gbk(source_->toPlainText()), speed_->currentData().toInt());
    });
    connect(word_by_word_button_, &QPushButton::clicked, this, &DictationPanel::start_word_by_word);
    connect(pause_button_, &QPushButton::clicked, this, &DictationPanel::pause_or_continue);
    connect(stop_button_, &QPushButton::clicked, this, &DictationPanel::stop);
    return row;
}

std::vector<std::string> DictationPanel::current_words() const
{
    // The same splitting as the printed pages; the opening hint means no words yet.
    const std::optional<PrintRequest> request = make_print_request(codec::qstring_to_gbk(source_->toPlainText()));
    // make_print_request gives no request for text without words; the empty vector then disables
    // the word buttons.
    return request ? words_to_read(request->print_words) : std::vector<std::string>{};
}

void DictationPanel::refresh_words()
{
    words_->clear();
    const std::vector<std::string> words = current_words();
    // Numbering starts at 1: the first word shows as "1. …".
    for (size_t i = 0; i < words.size(); ++i)
        words_->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(codec::gbk_to_qstring(words[i])));
    // While a session runs the controls keep what run() set; finished() calls this again after
    // clearing session_.
    if (!busy())
        show_state();
}

DictationOptions DictationPanel::chosen_options() const
{
    DictationOptions options;
    options.repeat = repeat_->value();
    options.pause_ms = pause_->value() * 1000;
    options.speed_choice = speed_->currentData().toInt();
    return options;
}

void DictationPanel::read_text(const std::string &text, int speed_choice)
{
    // Silently ignored when busy or without a voice.
    if (busy() || !engine_)
        return;
    // Only repeat and speed are set; pause_ms keeps DictationOptions' default.
    DictationOptions once;
    once.repeat = 1;
    once.speed_choice = speed_choice;
    // The text goes as typed, commas included: the voice makes its own pauses.
    parent_reading_ = false;
    // The whole text is one item, and word_by_word false keeps the list visible and the counter
    // empty.
    run(new DictationSession(engine_, {text}, once, this), false);
    show_running(QStringLiteral("正在朗读全文…"));
}

void DictationPanel::start_word_by_word()
{
    std::vector<std::string> words = current_words();
    if (busy() || !engine_ || words.empty())
        return;
    parent_reading_ = false;
    // Copied before words is moved into the session, so show_word_started can still index the
    // words.
    running_words_ = words;
    run(new DictationSession(engine_, std::move(words), chosen_options(), this), true);
    show_running(QStringLiteral("逐词听写中：听到一个写一个"));
}

void DictationPanel::start_parent_reading()
{
    std::vector<std::string> words = current_words();
    if (busy() || words.empty())
        return;
    std::vector<int> reading_ms;
    for (const std::string &word : words)
        reading_ms.push_back(parent_reading_ms(int(codec::gbk_to_qstring(word).toUcs4().size())));
    parent_reading_ = true;
    running_words_ = std::move(words);
    const int count = int(running_words_.size());
    const DictationOptions options = chosen_options();
    // A ParentSpeaker paces the session instead of the engine, so no voice is needed; the session
    // gets only the word count.
    run(new DictationSession(std::make_unique<ParentSpeaker>(std::move(reading_ms)), count, options, this), true);
    show_running(QStringLiteral("家长朗读：请把大字显示的字词读 %1 遍，孩子听到一个写一个").arg(options.repeat));
}

void DictationPanel::run(DictationSession *session, bool word_by_word)
{
    // The flags are set before session_ because show_state reads them; pacer.start() comes last,
    // after the connections, so the first word_started is not missed.
    word_by_word_ = word_by_word;
    stopped_ = false;
    session_ = session;
    DictationPacer &pacer = session_->pacer();
    connect(&pacer, &DictationPacer::word_started, this, &DictationPanel::show_word_started);
    connect(&pacer, &DictationPacer::finished, this, &DictationPanel::finished);
    show_state();
    Q_EMIT busy_changed(true);
    pacer.start();
}

void DictationPanel::show_word_started(int number, int count)
{
    // Only word-by-word runs show a counter, such as "3 / 10".
    if (word_by_word_)
        progress_->setText(QStringLiteral("%1 / %2").arg(number).arg(count));
    // Only the parent sees the word; the child writes from hearing it.
    if (parent_reading_ && number >= 1 && size_t(number) <= running_words_.size())
        parent_word_->setText(codec::gbk_to_qstring(running_words_[size_t(number - 1)]));
}

void DictationPanel::save_audio()
{
    // While an export runs, the same button cancels it, and done reports the cancellation later.
    if (audio_job_.running()) {
        audio_job_.cancel();
        return;
    }
    std::vector<std::string> words = current_words();
    // Rendering needs the local voice, even when a speech service is configured.
    if (words.empty() || !local_voice_)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = save_dialog_(this, QDir(documents).filePath(QStringLiteral("听写.wav")));
    if (path.isEmpty())
        return;  // the dialog was cancelled
    // "听写" becomes "听写.wav"; "听写.WAV" is kept as typed.
    if (!path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        path += QStringLiteral(".wav");
    status_->setText(QStringLiteral("正在保存音频…"));
    audio_job_.start(
        std::move(words), chosen_options(), path, this,
        [this](int done, int total) {
            // done + 1 names the word being rendered, capped at total: done 0 of 10 shows "第
            // 1/10"; done 10 shows "第 10/10".
            status_->setText(QStringLiteral("正在保存音频：第 %1/%2 个字词").arg(std::min(done + 1, total)).arg(total));
        },
        [this, path](WavFileResult result) { audio_saved(path, result); });
    // Called after start so the button already reads 取消保存.
    show_state();
}

void DictationPanel::audio_saved(const QString &path, const WavFileResult &result)
{
    // The job's running_ was cleared on this thread just before done ran, so the button returns to
    // 保存为音频….
    show_state();
    // A cancellation only updates the status line; no box appears.
    if (result.error == wav_cancelled_message) {
        status_->setText(result.error);
        return;
    }
    const QString text = result.error.isEmpty()
                             ? QStringLiteral("已保存为音频（%1 秒）：\n%2")
                                   .arg(result.seconds, 0, 'f', 1)
                                   .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
                             : result.error;
    // The status line takes the first line only; the full text, path included, goes to a non-modal
    // box.
    status_->setText(text.section(u'\n', 0, 0));
    notifier_.notify(text, Modality::none);
}

void DictationPanel::show_running(const QString &text)
{
    // Kept so that continuing after a pause restores this text.
    running_text_ = text;
    status_->setText(text);
}

void DictationPanel::pause_or_continue()
{
    if (!session_)
        return;
    DictationPacer &pacer = session_->pacer();
    pacer.paused() ? pacer.resume() : pacer.pause();
    pause_button_->setText(pacer.paused() ? QStringLiteral("继续") : QStringLiteral("暂停"));
    status_->setText(pacer.paused() ? QStringLiteral("已暂停") : running_text_);
}

void DictationPanel::stop()
{
    if (!session_)
        return;
    // Marks a user stop, so finished() does not announce that the dictation ended.
    stopped_ = true;
    session_->pacer().stop();
}

void DictationPanel::finished(const QString &error)
{
    // The session is still inside its own signal: it goes once that has returned.
    session_->deleteLater();
    // Clearing session_ first makes busy() false for show_state and for refresh_words.
    session_ = nullptr;
    progress_->clear();
    parent_word_->clear();
    // The status line gets only the first line; the full failure text with its hint goes to the
    // box below.
    status_->setText(error.isEmpty() ? QStringLiteral("听写结束") : failure_text(error).section(u'\n', 0, 0));
    show_state();
    refresh_words();
    Q_EMIT busy_changed(false);
    // A failure suppresses word_by_word_ended even when the run was not stopped.
    if (!error.isEmpty())
        notifier_.notify(failure_text(error), Modality::none);
    else if (word_by_word_ && !stopped_)
        Q_EMIT word_by_word_ended();
}

void DictationPanel::show_state()
{
    const bool running = busy();
    // During a word-by-word dictation the words stay hidden: the pupil writes them from hearing.
    words_->setVisible(!(running && word_by_word_));
    parent_word_->setVisible(running && parent_reading_);
    const bool has_words = words_->count() > 0;
    read_all_->setEnabled(engine_ && !running);
    word_by_word_button_->setEnabled(engine_ && !running && has_words);
    // A parent needs no voice.
    parent_button_->setEnabled(!running && has_words);
    // Stays enabled while an export runs even with no words, so that it can cancel.
    save_audio_button_->setEnabled(local_voice_ && (audio_job_.running() || has_words));
    save_audio_button_->setText(audio_job_.running() ? QStringLiteral("取消保存") : QStringLiteral("保存为音频…"));
    pause_button_->setEnabled(running);
    stop_button_->setEnabled(running);
    // A new or ended session is never paused, so the caption goes back to 暂停.
    pause_button_->setText(QStringLiteral("暂停"));
    for (QWidget *setting : std::initializer_list<QWidget *>{repeat_, pause_, speed_})
        setting->setEnabled(!running);
}

}  // namespace hemo
