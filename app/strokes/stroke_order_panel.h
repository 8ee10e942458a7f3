#pragma once
// The "笔顺" tab: a character typed or picked from the list, animated stroke by stroke in a
// large 田字格, with its stroke count, the name of each stroke as it is drawn and controls to
// play, pause, step and replay. A word shows its first character; the arrows step through the
// others. Beside the animation, 练习: the child writes the character in the same square and each
// stroke is checked; a word runs character after character.

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace hemo {

class StrokeAnimationView;
class WritingPad;
class WritingPracticeSide;

// The character's stroke names as the tab shows them: those drawn in black, stroke `current`
// (from 1; 0 for none) in red and bold, those to come in grey; lines break between names only.
QString stroke_names_html(const QStringList &names, int current);

class StrokeOrderPanel : public QWidget {
    Q_OBJECT
public:
    explicit StrokeOrderPanel(QWidget *parent = nullptr);

    // Puts `word` in the panel's box and shows its first character.
    void show_word(const QString &word);
    // The character `delta` places on in the word (the arrows); stays at either end.
    void step_character(int delta);
    const QStringList &characters() const { return characters_; }
    int character_index() const { return index_; }
    StrokeAnimationView *view() const { return view_; }
    WritingPad *pad() const { return pad_; }

    // 练习 (true) or the animation.
    void set_practising(bool practising);
    bool practising() const;
    // Every character of `text` (a word or the edit box's words), to write one after the other.
    void practise_text(const QString &text);
    // Where a finished character goes: `keep` records it and says where, for the verdict.
    void set_result_keeper(std::function<QString(const QString &character, bool right)> keep);
    // Where 练编辑框里的字词 takes its words from; the button shows once there is a source.
    void set_edit_box_source(std::function<QString()> words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *make_character_row();
    QWidget *make_play_row();
    QWidget *make_options_row();
    QWidget *make_mode_row();
    QWidget *make_animation_controls();
    void take_typed_text(const QString &text);
    void show_current_character();
    void show_state();
    int shown_stroke() const;
    void show_radical_choice();

    QStringList characters_;
    int index_ = 0;
    StrokeAnimationView *view_ = nullptr;
    WritingPad *pad_ = nullptr;
    WritingPracticeSide *practice_side_ = nullptr;
    QStackedWidget *square_stack_ = nullptr;
    QStackedWidget *side_stack_ = nullptr;
    QPushButton *watch_mode_ = nullptr;
    QPushButton *practice_mode_ = nullptr;
    std::function<QString(const QString &, bool)> keep_result_;
    std::function<QString()> edit_box_words_;
    QLineEdit *word_box_ = nullptr;
    QPushButton *previous_character_ = nullptr;
    QPushButton *next_character_ = nullptr;
    QPushButton *play_ = nullptr;
    QPushButton *previous_stroke_ = nullptr;
    QPushButton *next_stroke_ = nullptr;
    QPushButton *replay_ = nullptr;
    QSlider *speed_ = nullptr;
    QCheckBox *radical_ = nullptr;
    QLabel *facts_ = nullptr;
    QLabel *stroke_ = nullptr;
    QLabel *names_ = nullptr;
};

} // namespace hemo
