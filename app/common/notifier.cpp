#include "app/common/notifier.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace hemo {

QMessageBox *make_message_box(const QString &text, Modality modality)
{
    // No owner: the box must stay clickable even while the main window is disabled.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("信息："), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The program speaks Chinese whether or not Qt's own translations are installed.
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    ok->setIcon(QIcon());
    box->setWindowModality(modality == Modality::task ? Qt::ApplicationModal : Qt::NonModal);
    // A box as narrow as a short text ("无打印文本！") leaves the window manager no room for the
    // caption, which then shows as "…": every box is at least this wide.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(message_box_least_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

QMessageBox *make_question_box(const QString &text, const QString &go_on)
{
    QMessageBox *box = make_message_box(text, Modality::task);
    box->setStandardButtons(QMessageBox::Cancel);
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box->button(QMessageBox::Cancel)->setIcon(QIcon());
    box->setDefaultButton(box->addButton(go_on, QMessageBox::AcceptRole));
    return box;
}

Notifier::~Notifier()
{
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
    if (sink_) {
        sink_(text);
        return;
    }
    QMessageBox *box = show_box(text, Modality::task);
    QPushButton *button = box->addButton(action_caption, QMessageBox::ActionRole);
    QObject::connect(button, &QPushButton::clicked, box, std::move(action));
}

QMessageBox *Notifier::show_box(const QString &text, Modality modality)
{
    open_boxes_.removeAll(nullptr);
    QMessageBox *box = make_message_box(text, modality);
    open_boxes_.append(box);
    box->show();
    return box;
}

void Notifier::ask(const QString &text, const QString &go_on, std::function<void()> on_go_on)
{
    if (sink_) {
        sink_(text);
        if (answer_)
            on_go_on();
        return;
    }
    open_boxes_.removeAll(nullptr);
    QMessageBox *box = make_question_box(text, go_on);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box, on_go_on](QAbstractButton *button) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole)
            on_go_on();
    });
    open_boxes_.append(box);
    box->show();
}

}  // namespace hemo
