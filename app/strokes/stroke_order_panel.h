#pragma once
// The "笔顺" tab: a character typed or picked from the list, animated stroke by stroke in a
// large 田字格, with its stroke count, the name of each stroke as it is drawn and controls to
// play, pause, step and replay. A word shows its first character; the arrows step through the
// others.

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace hemo {

class StrokeAnimationView;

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *make_character_row();
    QWidget *make_play_row();
    QWidget *make_options_row();
    void take_typed_text(const QString &text);
    void show_current_character();
    void show_state();
    void show_radical_choice();

    QStringList characters_;
    int index_ = 0;
    StrokeAnimationView *view_ = nullptr;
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
