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

// Builds the box without showing it; it deletes itself when closed.
QMessageBox *make_message_box(const QString &text, Modality modality);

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

    // Sends every message to `sink` instead of a box; an empty sink restores the boxes.
    void set_sink(Sink sink) { sink_ = std::move(sink); }

private:
    QMessageBox *show_box(const QString &text, Modality modality);

    Sink sink_;
    QList<QPointer<QMessageBox>> open_boxes_;
};

}  // namespace hemo
