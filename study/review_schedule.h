#pragma once
// The review schedule of one word (Leitner boxes): a new word starts in box 1; a wrong answer
// sends it back to box 1, a right one moves it up a box; the next review is 1, 2, 4, 7, 15 or 30
// days after the answer, by the box it is in then. A right answer in box 6 masters the word
// (掌握): it is not asked again unless a later answer is wrong.

#include <QDate>

#include <span>

namespace hemo {

constexpr int review_box_count = 6;

struct ReviewState {
    int box = 1;
    QDate due;  // no review date once mastered
    bool mastered = false;

    bool operator==(const ReviewState &) const = default;
};

struct ReviewAnswer {
    QDate date;
    bool right = false;
};

// Days from an answer to the next review for a word in `box` (1 to 6).
int review_interval_days(int box);

// The state after one more answer.
ReviewState next_review_state(const ReviewState &before, const ReviewAnswer &answer);

// The state after every answer in `answers`, oldest first; a word never answered is in box 1.
ReviewState review_state_after(std::span<const ReviewAnswer> answers);

}  // namespace hemo
