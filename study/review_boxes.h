#pragma once
// The box view of one word (Leitner boxes), kept beside the FSRS schedule for those who like it:
// a new word starts in box 1; a wrong answer sends it back to box 1, a right one moves it up a
// box; the box's next review is 1, 2, 4, 7, 15 or 30 days after the answer, by the box it is in
// then. A right answer in box 6 finishes the boxes: no box review unless a later answer is wrong.

#include <QDate>

#include <span>

namespace hemo {

constexpr int review_box_count = 6;

struct BoxState {
    int box = 1;
    QDate due;  // no box review once the boxes are finished
    bool mastered = false;

    bool operator==(const BoxState &) const = default;
};

struct ReviewAnswer {
    QDate date;
    bool right = false;
};

// Days from an answer to the next review for a word in `box` (1 to 6).
int box_interval_days(int box);

// The state after one more answer.
BoxState next_box_state(const BoxState &before, const ReviewAnswer &answer);

// The state after every answer in `answers`, oldest first; a word never answered is in box 1.
BoxState box_state_after(std::span<const ReviewAnswer> answers);

}  // namespace hemo
