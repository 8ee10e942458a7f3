/*
 * Runs the box view: next_box_state gives the box after one answer, and box_state_after applies it
 * to a word's answers, oldest first.
 */
#include "study/review_boxes.h"

#include <algorithm>
#include <array>

namespace hemo {

int box_interval_days(int box)
{
    static constexpr std::array<int, review_box_count> days{1, 2, 4, 7, 15, 30};
    // A box out of range is clamped: box 0 gets 1 day and box 9 gets 30.
    return days[size_t(std::clamp(box, 1, review_box_count) - 1)];
}

BoxState next_box_state(const BoxState &before, const ReviewAnswer &answer)
{
    // A wrong answer resets even a finished word to box 1.
    if (!answer.right)
        return {1, answer.date.addDays(box_interval_days(1)), false};
    if (before.mastered || before.box == review_box_count)
        return {review_box_count, QDate(), true};
    const int box = before.box + 1;
    return {box, answer.date.addDays(box_interval_days(box)), false};
}

BoxState box_state_after(std::span<const ReviewAnswer> answers)
{
    BoxState state;
    for (const ReviewAnswer &answer : answers)
        state = next_box_state(state, answer);
    return state;
}

}  // namespace hemo
