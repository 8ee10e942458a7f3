/*
 * Builds and shows the program's message boxes, or hands each text to a sink instead. The Notifier
 * keeps a guarded pointer to every box it has shown, so its destructor can delete those still
 * open. Boxes the user closes delete themselves and their guarded pointers turn null; show_box
 * prunes those before it adds the next one.
 */
#include "app/notifier.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace hemo {

QMessageBox *make_message_box(const QString &text, Modality modality)
{
    // No owner: the box must stay clickable even while the main window is disabled.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("信息："), text, QMessageBox::Ok);
    // The box frees itself once the user closes it, which turns its entry in open_boxes_ into a
    // null pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The program speaks Chinese whether or not Qt's own translations are installed.
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    ok->setIcon(QIcon());
    // Modality::task blocks every window of the program; Modality::none leaves them usable.
    box->setWindowModality(modality == Modality::task ? Qt::ApplicationModal : Qt::NonModal);
    return box;
}

Notifier::~Notifier()
{
    // Deleting a null pointer does nothing, so boxes the user already closed are skipped.
    for (const QPointer<QMessageBox> &box : open_boxes_)
        delete box.data();
}

void Notifier::notify(const QString &text, Modality modality)
{
    if (sink_)
        sink_(text);
    else
        show_box(text, modality);
}

void Notifier::notify(const QString &text, const QString &action_caption, std::function<void()> action)
{
    // With a sink the action button is never made, so the action cannot run; only the text is
    // recorded.
    if (sink_) {
        sink_(text);
        return;
    }
    QMessageBox *box = show_box(text, Modality::task);
    QPushButton *button = box->addButton(action_caption, QMessageBox::ActionRole);
    // The box is the context of the connection, so the connection ends when the box deletes
    // itself.
    QObject::connect(button, &QPushButton::clicked, box, std::move(action));
}

QMessageBox *Notifier::show_box(const QString &text, Modality modality)
{
    // Drops the entries of boxes closed since, so the list does not grow with every message.
    open_boxes_.removeAll(nullptr);
    QMessageBox *box = make_message_box(text, modality);
    open_boxes_.append(box);
    box->show();
    return box;
}

}  // namespace hemo
