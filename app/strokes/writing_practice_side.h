#pragma once
// The controls beside the 练习 square: 描 or 默, how strictly strokes are checked (宽松 / 标准 /
// 严格), what the last stroke did, the verdict on a finished character and 重写 / 下一个字.

#include "strokes/writing_practice.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hemo {

class WritingPad;

class WritingPracticeSide : public QWidget {
    Q_OBJECT
public:
    WritingPracticeSide(WritingPad *pad, QWidget *parent = nullptr);

    // After the panel showed a new character: whether one follows it in the word.
    void character_shown(bool more_follow);
    // Shown under the verdict once a character is finished (where its result was recorded).
    void show_record_note(const QString &note);
    // Offers 练编辑框的字词, which asks for them through practise_edit_box().
    void offer_edit_box(bool offered);

signals:
    void next_character();
    void practise_edit_box();
    // A character was finished; right as the study record counts it.
    void character_written(const QString &character, bool right);

private:
    QWidget *make_guide_row();
    QWidget *make_buttons();
    void show_step_message(const WritingPractice::Step &step);
    void show_verdict();
    void show_ready();

    WritingPad *pad_;
    QRadioButton *faint_ = nullptr;
    QRadioButton *absent_ = nullptr;
    QComboBox *leniency_ = nullptr;
    QLabel *message_ = nullptr;
    QLabel *verdict_ = nullptr;
    QPushButton *rewrite_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *edit_box_ = nullptr;
    bool more_follow_ = false;
};

} // namespace hemo
