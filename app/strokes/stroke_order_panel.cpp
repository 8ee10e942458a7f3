#include "app/strokes/stroke_order_panel.h"

#include "app/strokes/stroke_animation_view.h"
#include "strokes/character_facts.h"
#include "strokes/stroke_table.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace hemo {
namespace {

constexpr int normal_speed_step = 4; // the slider's 1 to 10, 4 being speed 1

QPushButton *make_button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel *make_label(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The characters of a typed text: letters only, so "春天, 夏天" gives 春 天 夏 天.
QStringList characters_of(const QString &text)
{
    QStringList characters;
    for (const char32_t code : text.toUcs4())
        if (QChar::isLetter(code))
            characters << QString::fromUcs4(&code, 1);
    return characters;
}

} // namespace

StrokeOrderPanel::StrokeOrderPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("笔顺面板"));
    view_ = new StrokeAnimationView(this);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->installEventFilter(this);
    auto *side = new QVBoxLayout;
    side->addWidget(make_character_row());
    facts_ = make_label(this, QStringLiteral("标签_笔画数"));
    stroke_ = make_label(this, QStringLiteral("标签_当前笔画"));
    names_ = make_label(this, QStringLiteral("标签_笔画名称"));
    QFont large = stroke_->font();
    large.setPixelSize(22);
    stroke_->setFont(large);
    QFont medium = facts_->font();
    medium.setPixelSize(15);
    facts_->setFont(medium);
    names_->setFont(medium);
    side->addWidget(facts_);
    side->addWidget(stroke_);
    side->addWidget(names_);
    side->addStretch();
    side->addWidget(make_play_row());
    side->addWidget(make_options_row());
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(side);
    connect(view_, &StrokeAnimationView::changed, this, &StrokeOrderPanel::show_state);
    show_current_character();
}

QWidget *StrokeOrderPanel::make_character_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    word_box_ = new QLineEdit(row);
    word_box_->setObjectName(QStringLiteral("编辑框_笔顺字"));
    word_box_->setPlaceholderText(QStringLiteral("输入汉字或词语"));
    word_box_->setMaxLength(40);
    previous_character_ = make_button(row, QStringLiteral("按钮_前一字"), QStringLiteral("←"));
    next_character_ = make_button(row, QStringLiteral("按钮_后一字"), QStringLiteral("→"));
    previous_character_->setToolTip(QStringLiteral("词语的前一个字（←）"));
    next_character_->setToolTip(QStringLiteral("词语的后一个字（→）"));
    QFont arrow_font = previous_character_->font();
    arrow_font.setPixelSize(16);
    for (QPushButton *arrow : {previous_character_, next_character_}) {
        arrow->setFont(arrow_font);
        arrow->setFixedWidth(36);
    }
    layout->addWidget(word_box_, 1);
    layout->addWidget(previous_character_);
    layout->addWidget(next_character_);
    connect(word_box_, &QLineEdit::textEdited, this, &StrokeOrderPanel::take_typed_text);
    connect(previous_character_, &QPushButton::clicked, this, [this] { step_character(-1); });
    connect(next_character_, &QPushButton::clicked, this, [this] { step_character(1); });
    return row;
}

QWidget *StrokeOrderPanel::make_play_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    play_ = make_button(row, QStringLiteral("按钮_播放暂停"), QStringLiteral("播放"));
    replay_ = make_button(row, QStringLiteral("按钮_重播"), QStringLiteral("重播"));
    previous_stroke_ = make_button(row, QStringLiteral("按钮_上一笔"), QStringLiteral("上一笔"));
    next_stroke_ = make_button(row, QStringLiteral("按钮_下一笔"), QStringLiteral("下一笔"));
    layout->addWidget(play_, 0, 0);
    layout->addWidget(replay_, 0, 1);
    layout->addWidget(previous_stroke_, 1, 0);
    layout->addWidget(next_stroke_, 1, 1);
    connect(play_, &QPushButton::clicked, this,
            [this] { view_->playing() ? view_->pause() : view_->play(); });
    connect(replay_, &QPushButton::clicked, view_, &StrokeAnimationView::replay);
    connect(previous_stroke_, &QPushButton::clicked, view_, &StrokeAnimationView::step_back);
    connect(next_stroke_, &QPushButton::clicked, view_, &StrokeAnimationView::step_forward);
    return row;
}

QWidget *StrokeOrderPanel::make_options_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QFormLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    speed_ = new QSlider(Qt::Horizontal, row);
    speed_->setObjectName(QStringLiteral("滑块_速度"));
    speed_->setRange(1, 10);
    speed_->setValue(normal_speed_step);
    speed_->setToolTip(QStringLiteral("书写速度"));
    radical_ = new QCheckBox(QStringLiteral("突出部首"), row);
    radical_->setObjectName(QStringLiteral("选择框_突出部首"));
    layout->addRow(QStringLiteral("速度"), speed_);
    layout->addRow(radical_);
    connect(speed_, &QSlider::valueChanged, this,
            [this](int value) { view_->set_speed(qreal(value) / normal_speed_step); });
    connect(radical_, &QCheckBox::toggled, view_, &StrokeAnimationView::set_radical_highlighted);
    return row;
}

void StrokeOrderPanel::show_word(const QString &word)
{
    word_box_->setText(word);
    take_typed_text(word);
}

void StrokeOrderPanel::take_typed_text(const QString &text)
{
    characters_ = characters_of(text);
    index_ = 0;
    show_current_character();
}

void StrokeOrderPanel::step_character(int delta)
{
    const int index = std::clamp(index_ + delta, 0, std::max<int>(0, characters_.size() - 1));
    if (index == index_)
        return;
    index_ = index;
    show_current_character();
}

void StrokeOrderPanel::show_current_character()
{
    view_->show_character(characters_.value(index_));
    previous_character_->setEnabled(index_ > 0);
    next_character_->setEnabled(index_ + 1 < characters_.size());
    show_radical_choice();
    show_state();
}

// The radical can be picked out only where the data says which strokes form it.
void StrokeOrderPanel::show_radical_choice()
{
    const CharacterStrokes *strokes = view_->strokes();
    const bool known = strokes && !strokes->radical_strokes.empty();
    radical_->setToolTip(known || !strokes ? QStringLiteral("部首的笔画用红色写出")
                                           : QStringLiteral("笔顺数据没有标出此字哪几笔是部首，"
                                                            "所以此字不突出部首"));
}

void StrokeOrderPanel::show_state()
{
    const CharacterStrokes *strokes = view_->strokes();
    const QString character = view_->character();
    play_->setText(view_->playing() ? QStringLiteral("暂停") : QStringLiteral("播放"));
    for (QPushButton *button : {play_, replay_, previous_stroke_, next_stroke_})
        button->setEnabled(strokes != nullptr);
    if (!strokes) {
        // A damaged table is said as such: the character is not to blame.
        const QString damage = shipped_stroke_table_damage();
        facts_->setText(character.isEmpty() ? QStringLiteral("请输入一个汉字")
                                            : (damage.isEmpty() ? QStringLiteral("无笔顺数据") : damage));
        stroke_->clear();
        names_->clear();
        return;
    }
    const std::optional<CharacterFacts> facts = character_facts(view_->character().toUcs4().value(0));
    QString about = QStringLiteral("%1：共 %2 画").arg(character).arg(strokes->count());
    if (facts && !facts->radical.isEmpty())
        about += QStringLiteral(" · 部首 %1").arg(facts->radical);
    facts_->setText(about);
    const StrokeAnimation &animation = view_->animation();
    // The stroke being drawn, or the last one drawn while the brush rests.
    const int current = animation.strokes_done() + (animation.progress() > 0 ? 1 : 0);
    stroke_->setText(
        current == 0 ? QString()
                     : QStringLiteral("第 %1 画：%2").arg(current).arg(strokes->names.value(current - 1)));
    QStringList names;
    for (int i = 0; i < strokes->count(); ++i) {
        const QString name = strokes->names.value(i).toHtmlEscaped();
        names << (i + 1 == current ? QStringLiteral("<b style=\"color:#c81e1e\">%1</b>").arg(name)
                  : i < current    ? name
                                   : QStringLiteral("<span style=\"color:#999999\">%1</span>").arg(name));
    }
    names_->setText(names.join(QStringLiteral(" ")));
}

bool StrokeOrderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            step_character(key == Qt::Key_Left ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hemo
