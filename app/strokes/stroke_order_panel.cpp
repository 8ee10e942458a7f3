/*
 * Builds the stroke-order tab from two stacked pairs: the animation view or the writing pad in the
 * square, and the animation controls or the practice side in a fixed-width column, switched
 * together by the mode buttons. Typed or given text is split into its letters; index_ picks the
 * current one, and show_current_character hands it to both view and pad, so changing mode keeps
 * the same character. Changes reported by the view (changed) and the pad (stroke_checked) both
 * come back to show_state, which rewrites the play caption, the buttons' enabled state and the
 * three labels. Left and right arrow keys on either square step through the characters through the
 * event filter.
 */
#include "app/strokes/stroke_order_panel.h"

#include "app/strokes/stroke_animation_view.h"
#include "app/strokes/writing_pad.h"
#include "app/strokes/writing_practice_side.h"
#include "strokes/character_facts.h"
#include "strokes/stroke_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace hemo {
namespace {

// The slider's value divided by this gives the view's speed: 1 gives 0.25, 4 gives 1 and 10 gives
// 2.5.
constexpr int normal_speed_step = 4; // the slider's 1 to 10, 4 being speed 1
constexpr int side_width = 230;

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
    // Word wrap lets a long message grow downwards, since the side column never grows wider.
    label->setWordWrap(true);
    return label;
}

// The characters of a typed text: letters only, so "春天, 夏天" gives 春 天 夏 天.
QStringList characters_of(const QString &text)
{
    QStringList characters;
    // Walking code points keeps a character outside the BMP whole instead of splitting its
    // surrogate pair; digits, spaces and punctuation are not letters and are dropped.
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
    pad_ = new WritingPad(this);
    // Both squares take keyboard focus and pass their key presses to this panel's eventFilter,
    // which turns the arrow keys into character steps.
    for (QWidget *square : std::initializer_list<QWidget *>{view_, pad_}) {
        square->setFocusPolicy(Qt::StrongFocus);
        square->installEventFilter(this);
    }
    square_stack_ = new QStackedWidget(this);
    square_stack_->addWidget(view_);
    square_stack_->addWidget(pad_);
    practice_side_ = new WritingPracticeSide(pad_, this);
    side_stack_ = new QStackedWidget(this);
    // The animation controls go in first because set_practising finds them again as widget(0) of
    // this stack.
    side_stack_->addWidget(make_animation_controls());
    side_stack_->addWidget(practice_side_);
    // The side column keeps its width whatever its labels say, so the square never shifts under
    // the child's hand when a longer message comes.
    auto *side_column = new QWidget(this);
    side_column->setFixedWidth(side_width);
    auto *side = new QVBoxLayout(side_column);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(make_character_row());
    side->addWidget(make_mode_row());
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
    // Stretch 1 gives the stack the column's spare height; the animation controls' own stretch
    // then pushes their buttons to the bottom.
    side->addWidget(side_stack_, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(square_stack_, 1);
    layout->addWidget(side_column);
    connect(view_, &StrokeAnimationView::changed, this, &StrokeOrderPanel::show_state);
    connect(pad_, &WritingPad::stroke_checked, this, &StrokeOrderPanel::show_state);
    connect(practice_side_, &WritingPracticeSide::next_character, this, [this] { step_character(1); });
    // The request does nothing until set_edit_box_source has supplied a source.
    connect(practice_side_, &WritingPracticeSide::practise_edit_box, this, [this] {
        if (edit_box_words_)
            practise_text(edit_box_words_());
    });
    connect(practice_side_, &WritingPracticeSide::character_written, this,
            [this](const QString &character, bool right) {
                // The result is kept only once set_result_keeper has been called; the text the
                // keeper returns becomes the practice side's note.
                if (keep_result_)
                    practice_side_->show_record_note(keep_result_(character, right));
            });
    // The word list is still empty here, so both squares start with an empty character and the
    // facts label asks for one.
    show_current_character();
}

QWidget *StrokeOrderPanel::make_mode_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    watch_mode_ = make_button(row, QStringLiteral("按钮_看笔顺"), QStringLiteral("看笔顺"));
    practice_mode_ = make_button(row, QStringLiteral("按钮_练习"), QStringLiteral("练习"));
    practice_mode_->setToolTip(QStringLiteral("在田字格里一笔一笔地写，每一笔都检查"));
    // An exclusive group, so checking one mode button unchecks the other.
    auto *group = new QButtonGroup(row);
    for (QPushButton *button : {watch_mode_, practice_mode_}) {
        button->setCheckable(true);
        group->addButton(button);
        layout->addWidget(button);
    }
    watch_mode_->setChecked(true);
    // Only the practice button is connected: checking the watch button unchecks it and emits
    // toggled(false), so this one connection serves both directions.
    connect(practice_mode_, &QPushButton::toggled, this, &StrokeOrderPanel::set_practising);
    return row;
}

QWidget *StrokeOrderPanel::make_animation_controls()
{
    auto *controls = new QWidget(this);
    auto *layout = new QVBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(make_play_row());
    layout->addWidget(make_options_row());
    return controls;
}

void StrokeOrderPanel::set_practising(bool practising)
{
    // Of an exclusive pair only the other button's check takes this one's away.
    (practising ? practice_mode_ : watch_mode_)->setChecked(true);
    // The casts give both branches of the conditional the same pointer type.
    square_stack_->setCurrentWidget(practising ? static_cast<QWidget *>(pad_) : view_);
    side_stack_->setCurrentWidget(practising ? static_cast<QWidget *>(practice_side_) : side_stack_->widget(0));
    show_state();
}

bool StrokeOrderPanel::practising() const
{
    // The mode is read from the visible square rather than kept in a separate flag, so it cannot
    // disagree with what is shown.
    return square_stack_->currentWidget() == pad_;
}

void StrokeOrderPanel::practise_text(const QString &text)
{
    word_box_->setText(text);
    // The text is split and the index reset before the mode changes, so the pad already holds the
    // first character when it appears.
    take_typed_text(text);
    set_practising(true);
}

void StrokeOrderPanel::set_result_keeper(std::function<QString(const QString &, bool)> keep)
{
    keep_result_ = std::move(keep);
}

void StrokeOrderPanel::set_edit_box_source(std::function<QString()> words)
{
    edit_box_words_ = std::move(words);
    // An empty function converts to false, so the practice side is told whether a source now
    // exists.
    practice_side_->offer_edit_box(bool(edit_box_words_));
}

QWidget *StrokeOrderPanel::make_character_row()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    word_box_ = new QLineEdit(row);
    word_box_->setObjectName(QStringLiteral("编辑框_笔顺字"));
    word_box_->setPlaceholderText(QStringLiteral("输入汉字或词语"));
    // Room for a lesson's words, which 练习 writes one character after the other.
    word_box_->setMaxLength(400);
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
    // textEdited fires only for the user's own typing, not for setText, which is why show_word and
    // practise_text call take_typed_text themselves.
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
    // Any new text starts again at its first character.
    index_ = 0;
    show_current_character();
}

void StrokeOrderPanel::step_character(int delta)
{
    // The upper bound never drops below 0, so an empty list gives the valid range 0 to 0. With
    // three characters at index 2, a step of 1 clamps back to 2 and returns early, so the current
    // animation is not restarted.
    const int index = std::clamp(index_ + delta, 0, std::max<int>(0, characters_.size() - 1));
    if (index == index_)
        return;
    index_ = index;
    show_current_character();
}

void StrokeOrderPanel::show_current_character()
{
    // value() gives an empty string past the end, so an empty list shows the empty square.
    view_->show_character(characters_.value(index_));
    pad_->show_character(characters_.value(index_));
    // The practice side learns whether a next character exists after this one.
    practice_side_->character_shown(index_ + 1 < characters_.size());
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
    // The explanation shows only for a character with stroke data but no radical strokes listed;
    // with no data at all the plain tip stays.
    radical_->setToolTip(known || !strokes ? QStringLiteral("部首的笔画用红色写出")
                                           : QStringLiteral("笔顺数据没有标出此字哪几笔是部首，"
                                                            "所以此字不突出部首"));
}

// The stroke the names pick out: in 练习 the one to write next; in the animation the one being
// drawn, or the last one drawn while the brush rests.
int StrokeOrderPanel::shown_stroke() const
{
    if (practising()) {
        const WritingPractice *practice = pad_->practice();
        // next_stroke counts from 0, so 1 is added; a finished or absent practice gives 0, which
        // marks no stroke.
        return practice && !practice->finished() ? practice->next_stroke() + 1 : 0;
    }
    const StrokeAnimation &animation = view_->animation();
    // With two strokes done and the third partly drawn, progress is above 0 and stroke 3 is shown;
    // at rest after two strokes, stroke 2 stays shown.
    return animation.strokes_done() + (animation.progress() > 0 ? 1 : 0);
}

void StrokeOrderPanel::show_state()
{
    const CharacterStrokes *strokes = view_->strokes();
    const QString character = view_->character();
    play_->setText(view_->playing() ? QStringLiteral("暂停") : QStringLiteral("播放"));
    for (QPushButton *button : {play_, replay_, previous_stroke_, next_stroke_})
        button->setEnabled(strokes != nullptr);
    if (!strokes) {
        // A damaged table is said as such: the character is not to blame. The empty view never
        // opens the table (its check reads every byte), so the window shows without waiting.
        const QString damage = character.isEmpty() ? QString() : shipped_stroke_table_damage();
        facts_->setText(character.isEmpty() ? QStringLiteral("请输入一个汉字")
                                            : (damage.isEmpty() ? QStringLiteral("无笔顺数据") : damage));
        stroke_->clear();
        names_->clear();
        return;
    }
    // The facts are looked up by the character's first code point.
    const std::optional<CharacterFacts> facts = character_facts(view_->character().toUcs4().value(0));
    QString about = QStringLiteral("%1：共 %2 画").arg(character).arg(strokes->count());
    // The radical is added only when the facts name one, e.g. a nine-stroke character gives "…：共 9
    // 画" and then " · 部首 …".
    if (facts && !facts->radical.isEmpty())
        about += QStringLiteral(" · 部首 %1").arg(facts->radical);
    facts_->setText(about);
    const int current = shown_stroke();
    // value() gives an empty name if the names list is shorter than the stroke number.
    stroke_->setText(
        current == 0 ? QString()
                     : QStringLiteral("第 %1 画：%2").arg(current).arg(strokes->names.value(current - 1)));
    QStringList names;
    // The loop runs to the stroke count, not the names list's length, so the shown list always has
    // one entry per stroke.
    for (int i = 0; i < strokes->count(); ++i)
        names << strokes->names.value(i);
    names_->setText(stroke_names_html(names, current));
}

QString stroke_names_html(const QStringList &names, int current)
{
    QStringList shown;
    for (int i = 0; i < names.size(); ++i) {
        // Each name stays whole on its line ("横折钩", never "横" / "折钩"): a word joiner
        // (U+2060) between its characters forbids a break there; lines break at the spaces.
        QStringList characters;
        for (const char32_t character : names[i].toUcs4())
            characters << QString::fromUcs4(&character, 1).toHtmlEscaped();
        const QString name = characters.join(QChar(0x2060));
        // For names 横 竖 撇 with current 2: 横 is plain (drawn), 竖 bold red, 撇 grey; with current 0
        // all three are grey.
        shown << (i + 1 == current ? QStringLiteral("<b style=\"color:#c81e1e\">%1</b>").arg(name)
                  : i < current    ? name
                                   : QStringLiteral("<span style=\"color:#999999\">%1</span>").arg(name));
    }
    return shown.join(QStringLiteral(" "));
}

bool StrokeOrderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == view_ || watched == pad_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            step_character(key == Qt::Key_Left ? -1 : 1);
            // Returning true consumes the key, so the square itself never also handles the arrow.
            return true;
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace hemo
