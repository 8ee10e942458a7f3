#pragma once
// The one road for messages to the user: a box with the caption "信息：", a single OK button and
// no icon. Tests swap the box for a sink that records the texts.

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;

namespace hemo {

enum class Modality {
    task,  // blocks every window of the program until dismissed
    none,  // the windows stay usable, as when a background job reports
};

// Wide enough for the caption "信息：" beside a window manager's buttons.
inline constexpr int message_box_least_width = 240;

// Builds the box without showing it; it deletes itself when closed.
QMessageBox *make_message_box(const QString &text, Modality modality);

// The same box with a second choice: a button `go_on` before "取消". Task-modal.
QMessageBox *make_question_box(const QString &text, const QString &go_on);

class Notifier {
public:
    using Sink = std::function<void(const QString &text)>;

    Notifier() = default;
    ~Notifier();  // closes boxes still open, so none outlives the window that owns this
    Notifier(const Notifier &) = delete;
    Notifier &operator=(const Notifier &) = delete;

    // Shows the box and returns at once; nothing waits in a nested event loop.
    void notify(const QString &text, Modality modality = Modality::task);
    // The same box with a second button, `action_caption`, that runs `action` and closes the box.
    // A sink gets the text only.
    void notify(const QString &text, const QString &action_caption, std::function<void()> action);

    // Asks whether to go on; `on_go_on` runs when the user chooses `go_on`, nothing when "取消".
    // Returns at once, like notify.
    void ask(const QString &text, const QString &go_on, std::function<void()> on_go_on);

    // Sends every message to `sink` instead of a box; an empty sink restores the boxes.
    void set_sink(Sink sink) { sink_ = std::move(sink); }
    // With a sink, what `ask` is answered: go on (the default) or cancel.
    void set_answer(bool go_on) { answer_ = go_on; }

private:
    QMessageBox *show_box(const QString &text, Modality modality);

    Sink sink_;
    bool answer_ = true;
    QList<QPointer<QMessageBox>> open_boxes_;
};

}  // namespace hemo
