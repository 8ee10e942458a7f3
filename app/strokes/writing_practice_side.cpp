/*
 * Builds the control column beside a WritingPad and keeps its labels in step with the pad's state.
 * The constructor wires the pad's stroke_checked signal to a per-stroke message, and
 * character_finished to a verdict that is passed on as character_written with the pad's character
 * and its right flag. The owning panel calls character_shown after each new character so that 下一个字
 * knows whether another one follows. show_ready clears the verdict and resets the message whenever
 * the pad starts over, whether from a new character, a new leniency or 重写. The pad is held as a
 * plain pointer and every slot uses it.
 */
#include "app/strokes/writing_practice_side.h"

#include "app/strokes/writing_pad.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hemo {
namespace {

QPushButton *make_button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Word wrap lets a long step message break over several lines. The font size is set in pixels, so
// each label gets a fixed pixel height.
QLabel *make_label(QWidget *parent, const QString &name, int pixel_size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixel_size);
    label->setFont(font);
    return label;
}

} // namespace

WritingPracticeSide::WritingPracticeSide(WritingPad *pad, QWidget *parent) : QWidget(parent), pad_(pad)
{
    setObjectName(QStringLiteral("练习控制"));
    message_ = make_label(this, QStringLiteral("标签_练习提示"), 17);
    verdict_ = make_label(this, QStringLiteral("标签_练习结果"), 15);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make_guide_row());
    layout->addWidget(message_);
    layout->addWidget(verdict_);
    layout->addStretch();
    layout->addWidget(make_buttons());
    connect(pad_, &WritingPad::stroke_checked, this, &WritingPracticeSide::show_step_message);
    connect(pad_, &WritingPad::character_finished, this, &WritingPracticeSide::show_verdict);
    // This must come after make_buttons, because show_ready enables or disables the two buttons
    // that make_buttons creates.
    show_ready();
}

QWidget *WritingPracticeSide::make_guide_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QFormLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    faint_ = new QRadioButton(QStringLiteral("描"), row);
    faint_->setObjectName(QStringLiteral("单选框_描"));
    faint_->setToolTip(QStringLiteral("字淡淡地显示，照着描"));
    absent_ = new QRadioButton(QStringLiteral("默"), row);
    absent_->setObjectName(QStringLiteral("单选框_默"));
    absent_->setToolTip(QStringLiteral("不显示字，凭记忆写"));
    // The button is checked before the toggled connection exists, so no set_guide reaches the pad
    // here. The pad's own default guide is faint as well.
    faint_->setChecked(true);
    // The group makes the two buttons exclusive. Only faint_'s toggled signal is connected,
    // because it fires on both changes: true when 描 is picked and false when 默 is.
    auto *group = new QButtonGroup(row);
    group->addButton(faint_);
    group->addButton(absent_);
    auto *guides = new QHBoxLayout;
    guides->addWidget(faint_);
    guides->addWidget(absent_);
    guides->addStretch();
    leniency_ = new QComboBox(row);
    leniency_->setObjectName(QStringLiteral("组合框_宽严"));
    // Each item stores the enum's int value as its data, so the lambda below recovers the Leniency
    // from currentData rather than from the item's position.
    for (const Leniency each : {Leniency::loose, Leniency::normal, Leniency::strict})
        leniency_->addItem(leniency_name(each), int(each));
    // Index 1 is Leniency::normal in the order just added, which matches the pad's default
    // leniency_.
    leniency_->setCurrentIndex(1);
    leniency_->setToolTip(QStringLiteral("换一种宽严，这个字从头写"));
    layout->addRow(QStringLiteral("写法"), guides);
    layout->addRow(QStringLiteral("检查"), leniency_);
    connect(faint_, &QRadioButton::toggled, this, [this](bool faint) {
        pad_->set_guide(faint ? WritingPad::Guide::faint : WritingPad::Guide::none);
    });
    // activated fires only on a user choice, and fires even when the same item is picked again, so
    // re-picking the current leniency also restarts the character. The setCurrentIndex above
    // raises no activated.
    connect(leniency_, &QComboBox::activated, this, [this] {
        pad_->set_leniency(Leniency(leniency_->currentData().toInt()));
        show_ready();
    });
    return row;
}

QWidget *WritingPracticeSide::make_buttons()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    rewrite_ = make_button(row, QStringLiteral("按钮_重写"), QStringLiteral("重写"));
    next_ = make_button(row, QStringLiteral("按钮_下一个字"), QStringLiteral("下一个字"));
    edit_box_ = make_button(row, QStringLiteral("按钮_练编辑框字词"), QStringLiteral("练编辑框里的字词"));
    edit_box_->setToolTip(QStringLiteral("把字帖编辑框里的字词一个字一个字地写"));
    // Stays hidden until offer_edit_box(true).
    edit_box_->hide();
    layout->addWidget(rewrite_, 0, 0);
    layout->addWidget(next_, 0, 1);
    layout->addWidget(edit_box_, 1, 0, 1, 2);
    // After the pad restarts, show_ready clears the old verdict and resets the message to the
    // first stroke.
    connect(rewrite_, &QPushButton::clicked, this, [this] {
        pad_->restart();
        show_ready();
    });
    connect(next_, &QPushButton::clicked, this, &WritingPracticeSide::next_character);
    connect(edit_box_, &QPushButton::clicked, this, &WritingPracticeSide::practise_edit_box);
    return row;
}

void WritingPracticeSide::character_shown(bool more_follow)
{
    more_follow_ = more_follow;
    show_ready();
}

void WritingPracticeSide::offer_edit_box(bool offered)
{
    edit_box_->setVisible(offered);
}

void WritingPracticeSide::show_ready()
{
    verdict_->clear();
    // 重写 is enabled only when the character has stroke data.
    rewrite_->setEnabled(pad_->has_data());
    // more_follow_ starts false, so 下一个字 stays disabled until character_shown(true).
    next_->setEnabled(more_follow_);
    // There are three cases: no character yet, a character without stroke data (the message names
    // it), or a character ready to write.
    if (pad_->character().isEmpty())
        message_->setText(QStringLiteral("请输入要练的字"));
    else if (!pad_->has_data())
        message_->setText(QStringLiteral("“%1”无笔顺数据，不能练习").arg(pad_->character()));
    else
        message_->setText(QStringLiteral("从第 1 笔写起"));
}

void WritingPracticeSide::show_step_message(const WritingPractice::Step &step)
{
    // Without stroke data there are no stroke names to word the step with, so the previous message
    // stays.
    if (const CharacterStrokes *strokes = pad_->strokes())
        message_->setText(step_message(step, strokes->names));
}

void WritingPracticeSide::show_verdict()
{
    const WritingPractice *practice = pad_->practice();
    // With no practice the method returns quietly, so character_written is emitted only for
    // characters that have stroke data.
    if (!practice)
        return;
    const bool right = practice->right();
    // The closing line is added only after the last character of the word. The signal fires after
    // the text is set, so a slot can append a note beneath it with show_record_note.
    verdict_->setText(verdict_text(practice->tally(), right) +
                      (more_follow_ ? QString() : QStringLiteral("\n这些字都写完了。")));
    Q_EMIT character_written(pad_->character(), right);
}

void WritingPracticeSide::show_record_note(const QString &note)
{
    // An empty note leaves the verdict as it is instead of adding a blank line.
    if (!note.isEmpty())
        verdict_->setText(verdict_->text() + u'\n' + note);
}

} // namespace hemo
