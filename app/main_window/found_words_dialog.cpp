/*
 * Shows the words found in a text, typed or read from a picture, and lets the user tick the ones
 * to pass on. Each search and each picture reading runs on the single worker_ thread;
 * join_worker() cancels and waits for the previous one before a new one starts, and results return
 * through post_to, dropped once the dialog is gone. A picture reading fills the text and then
 * starts a search, and a generation counter lets only the newest search fill the list.
 */
#include "app/main_window/found_words_dialog.h"

#include "app/common/post_to_receiver.h"
#include "lessons/picture_reader.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace hemo {
namespace {

// Holds the bare word, without the "？" shown for unsure words.
constexpr int word_role = Qt::UserRole;

QPushButton *add_button(QDialogButtonBox *box, const QString &name, const QString &caption)
{
    QPushButton *button = box->addButton(caption, QDialogButtonBox::ActionRole);
    button->setObjectName(name);
    return button;
}

}  // namespace

FoundWordsDialog::FoundWordsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("找到的字词"));
    setWindowTitle(QStringLiteral("找到的字词"));
    resize(560, 520);
    make_controls();
}

FoundWordsDialog::~FoundWordsDialog()
{
    // Cancels and waits, so no worker is still running when the dialog is destroyed.
    join_worker();
}

void FoundWordsDialog::make_controls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("文字（可以修改）："), this));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("编辑框_文字"));
    text_->setTabChangesFocus(true);
    layout->addWidget(text_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("进度条_识别"));
    progress_->hide();
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("按钮_取消识别"));
    cancel_->hide();
    auto *reading = new QHBoxLayout;
    reading->addWidget(progress_, 1);
    reading->addWidget(cancel_);
    layout->addLayout(reading);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("标签_状态"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    words_ = new QListWidget(this);
    words_->setObjectName(QStringLiteral("列表框_找到的字词"));
    words_->setFlow(QListView::LeftToRight);
    words_->setWrapping(true);
    words_->setSpacing(4);
    layout->addWidget(words_, 2);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *to_lesson = add_button(buttons, QStringLiteral("按钮_加入本课"), QStringLiteral("加入本课"));
    QPushButton *to_box = add_button(buttons, QStringLiteral("按钮_放入编辑框"), QStringLiteral("放入编辑框"));
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(to_lesson, &QPushButton::clicked, this, [this] { Q_EMIT add_to_lesson_requested(ticked_words()); });
    connect(to_box, &QPushButton::clicked, this, [this] { Q_EMIT to_edit_box_requested(ticked_words()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cancel_, &QPushButton::clicked, this, &FoundWordsDialog::cancel_reading);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    // Every edit restarts the timer, so a search starts only after 200 ms without typing.
    debounce_->setInterval(200);
    connect(debounce_, &QTimer::timeout, this, &FoundWordsDialog::start_finding);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        unsure_.clear();  // the marks belong to the picture's text, not to an edited one
        debounce_->start();
    });
}

void FoundWordsDialog::join_worker()
{
    // A picture reading sees the flag at its next progress call; a search never checks it, so the
    // join waits for that search to finish.
    cancelled_->store(true);
    if (worker_.joinable())
        worker_.join();
    // The next worker gets a fresh flag; the old one stays raised.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
}

void FoundWordsDialog::find_in_text(const QString &text)
{
    text_->setPlainText(text);
    // setPlainText has just fired textChanged, which cleared unsure_ and started the timer;
    // stopping it makes this single search the only one.
    debounce_->stop();
    start_finding();
}

void FoundWordsDialog::start_finding()
{
    join_worker();
    busy_ = true;
    const int generation = ++generation_;
    status_->setText(QStringLiteral("正在找字词…"));
    QPointer<QObject> self(this);
    // The text and marks are copied in, so the thread reads no widget.
    worker_ = std::jthread([self, this, generation, text = text_->toPlainText(), unsure = unsure_] {
        FoundWords found = find_words(text, shipped_word_dictionary(), unsure);
        // this is used only inside the posted call, which runs only while self still exists.
        post_to(self, [this, found = std::move(found), generation] { show_words(found, generation); });
    });
}

void FoundWordsDialog::show_words(const FoundWords &found, int generation)
{
    if (generation != generation_)
        return;  // the text changed meanwhile; a newer search follows
    busy_ = false;
    words_->clear();
    int unsure = 0;
    for (const FoundWord &word : found.words) {
        // A "？" marks unsure words on screen; word_role keeps the bare word.
        auto *item = new QListWidgetItem(word.unsure ? word.word + QStringLiteral("？") : word.word, words_);
        item->setData(word_role, word.word);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        if (word.unsure) {
            item->setForeground(QColor(0xC0, 0x30, 0x30));
            item->setToolTip(QStringLiteral("有看不准的字，请核对"));
            ++unsure;
        }
    }
    QString status = QStringLiteral("找到 %1 个字词").arg(found.words.size());
    if (unsure > 0)
        status += QStringLiteral("，其中 %1 个有看不准的字（标“？”），请核对").arg(unsure);
    if (found.bounded)
        status += QStringLiteral("。") + bounded_words_message();
    status_->setText(status);
    Q_EMIT words_shown();
}

void FoundWordsDialog::read_picture(const QImage &image)
{
    join_worker();
    busy_ = true;
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    text_->setReadOnly(true);
    status_->setText(QStringLiteral("正在识别图片中的文字…"));
    QPointer<QObject> self(this);
    worker_ = std::jthread([self, this, image, cancelled = cancelled_] {
        const PictureReading reading =
            hemo::read_picture(image, shipped_word_dictionary(), [self, this, cancelled](int percent) {
                post_to(self, [this, percent] { progress_->setValue(percent); });
                // Returning false asks read_picture to stop; the flag is read after each progress
                // report is posted.
                return !cancelled->load();
            });
        post_to(self, [this, reading] {
            show_reading(reading.text.text, reading.text.unsure, reading.fault, reading.cancelled);
        });
    });
}

void FoundWordsDialog::cancel_reading()
{
    cancelled_->store(true);
    status_->setText(QStringLiteral("正在取消…"));
}

void FoundWordsDialog::show_reading(const QString &text, const QList<bool> &unsure, const QString &fault,
                                    bool cancelled)
{
    progress_->hide();
    cancel_->hide();
    text_->setReadOnly(false);
    busy_ = false;
    // On cancel or fault the text is left as it was, but words_shown is still emitted, so anything
    // waiting on it learns the reading ended.
    if (cancelled || !fault.isEmpty()) {
        status_->setText(cancelled ? QStringLiteral("已取消识别。") : fault);
        Q_EMIT words_shown();
        return;
    }
    {
        // Blocking the signal keeps textChanged from clearing the marks and starting the timer;
        // the marks are stored next and searched at once.
        const QSignalBlocker quiet(text_);
        text_->setPlainText(text);
    }
    unsure_ = unsure;
    start_finding();
}

QStringList FoundWordsDialog::ticked_words() const
{
    QStringList words;
    for (int i = 0; i < words_->count(); ++i)
        if (words_->item(i)->checkState() == Qt::Checked)
            words << words_->item(i)->data(word_role).toString();
    return words;
}

}  // namespace hemo
