#pragma once
// The "听写" tab: the words of the edit box, read aloud either as the whole text once (as the
// toolbar's "听写字词" does) or word by word, each word read N times with a pause for writing
// between words. While a word-by-word dictation runs only the word's number shows, never the
// word; the list comes back at the end for checking. One dictation runs at a time, whichever
// control started it.

#include "app/common/notifier.h"
#include "config/settings.h"
#include "dictation/dictation_session.h"
#include "dictation/speech_engine.h"

#include <QPointer>
#include <QWidget>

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
    void run(std::vector<std::string> words, const DictationOptions &options, bool word_by_word);
    void finished(const QString &error);
    void show_state();
    void show_running(const QString &text);

    std::shared_ptr<const SpeechEngine> engine_;
    QPlainTextEdit *source_;
    Notifier &notifier_;
    QPointer<DictationSession> session_;
    bool word_by_word_ = false;
    bool stopped_ = false;
    QString running_text_;

    QListWidget *words_ = nullptr;
    QSpinBox *repeat_ = nullptr;
    QSpinBox *pause_ = nullptr;
    QComboBox *speed_ = nullptr;
    QPushButton *read_all_ = nullptr;
    QPushButton *word_by_word_button_ = nullptr;
    QPushButton *pause_button_ = nullptr;
    QPushButton *stop_button_ = nullptr;
    QLabel *progress_ = nullptr;
    QLabel *status_ = nullptr;
};

}  // namespace hemo
