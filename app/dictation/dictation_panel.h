#pragma once
// The "听写" tab: the words of the edit box, read aloud either as the whole text once (as the
// toolbar's "听写字词" does) or word by word, each word read N times with a pause for writing
// between words. While a word-by-word dictation runs only the word's number shows, never the
// word; the list comes back at the end for checking. One dictation runs at a time, whichever
// control started it.
//
// Without speakers: 家长朗读 paces the same dictation for a parent who reads each word aloud
// (the word shows large, for the parent), and 保存为音频… writes it as a WAV file with the local
// voice, to play on a phone or the class speakers.

#include "app/common/notifier.h"
#include "app/dictation/audio_export_job.h"
#include "config/settings.h"
#include "dictation/dictation_session.h"
#include "dictation/speech_engine.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace hemo {

// The configured speech service, else the local voice, else nothing.
std::shared_ptr<const SpeechEngine> speech_engine_for(const Settings &settings);

class DictationPanel : public QWidget {
    Q_OBJECT
public:
    // `engine` may be null: no voice, and the panel says so. `source` is the edit box whose words
    // are read; failures are reported through `notifier`.
    DictationPanel(std::shared_ptr<const SpeechEngine> engine, QPlainTextEdit *source, Notifier &notifier,
                   QWidget *parent = nullptr);

    // Reads `text` (GBK) once, whole, at `speed_choice`: the toolbar's dictation. Does nothing
    // while a dictation runs.
    void read_text(const std::string &text, int speed_choice);
    // Word by word over the edit box's words, with the panel's settings.
    void start_word_by_word();
    // The same, read by a parent: each word shows large while its readings last.
    void start_parent_reading();
    // 保存为音频…: asks for a file, then writes the word-by-word dictation there as WAV; while
    // that runs, the same button cancels it.
    void save_audio();
    bool saving_audio() const { return audio_job_.running(); }

    // Asks where to save the WAV file, starting from `suggested`; empty means cancelled.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &suggested)>;
    void set_save_dialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }
    void pause_or_continue();
    // Ends the running dictation at once, if any.
    void stop();
    bool busy() const { return session_ != nullptr; }

signals:
    void busy_changed(bool busy);
    // A word-by-word dictation read its last word (not stopped): time to check the words.
    void word_by_word_ended();

private:
    void make_controls();
    QWidget *make_settings_row();
    QWidget *make_buttons_row();
    void refresh_words();
    std::vector<std::string> current_words() const;
    DictationOptions chosen_options() const;
    void run(DictationSession *session, bool word_by_word);
    void show_word_started(int number, int count);
    void audio_saved(const QString &path, const WavFileResult &result);
    void finished(const QString &error);
    void show_state();
    void show_running(const QString &text);

    std::shared_ptr<const SpeechEngine> engine_;
    QPlainTextEdit *source_;
    Notifier &notifier_;
    QPointer<DictationSession> session_;
    bool word_by_word_ = false;
    bool parent_reading_ = false;
    bool stopped_ = false;
    bool local_voice_ = false;  // 保存为音频… renders with it
    std::vector<std::string> running_words_;  // of the dictation under way, GBK
    SaveDialog save_dialog_;
    AudioExportJob audio_job_;
    QString running_text_;

    QListWidget *words_ = nullptr;
    QSpinBox *repeat_ = nullptr;
    QSpinBox *pause_ = nullptr;
    QComboBox *speed_ = nullptr;
    QPushButton *read_all_ = nullptr;
    QPushButton *word_by_word_button_ = nullptr;
    QPushButton *parent_button_ = nullptr;
    QPushButton *save_audio_button_ = nullptr;
    QLabel *parent_word_ = nullptr;  // the word the parent reads now, large
    QPushButton *pause_button_ = nullptr;
    QPushButton *stop_button_ = nullptr;
    QLabel *progress_ = nullptr;
    QLabel *status_ = nullptr;
};

}  // namespace hemo
