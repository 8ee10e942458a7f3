/*
 * Replays a word's answers oldest first through the FSRS model and the box steps, giving its
 * memory, last answer day, box state and due day. It also gives the recall chance on a day from
 * memory and the last answer.
 */
#include "study/word_schedule.h"

namespace hemo {

WordSchedule word_schedule(std::span<const ReviewAnswer> answers, const ScheduleSettings &settings)
{
    const FsrsModel model(settings.weights);
    WordSchedule schedule;
    for (const ReviewAnswer &answer : answers) {
        const FsrsGrade grade = fsrs_grade(answer.right);
        // The first answer seeds the memory. Each later answer passes the whole days since the
        // previous one, so a same-day repeat passes 0.
        schedule.memory =
            schedule.answers == 0
                ? model.first(grade)
                : model.next(schedule.memory, int(schedule.last_answer.daysTo(answer.date)), grade);
        schedule.last_answer = answer.date;
        schedule.box = next_box_state(schedule.box, answer);
        ++schedule.answers;
    }
    // The due day is the last answer plus the interval the model gives for the stability, the
    // child's retention and the interval cap.
    schedule.due = schedule.last_answer.addDays(
        model.interval_days(schedule.memory.stability, settings.retention, settings.max_interval));
    return schedule;
}

double recall_chance(const FsrsModel &model, const FsrsMemory &memory, const QDate &last_answer,
                     const QDate &day)
{
    return model.retrievability(double(last_answer.daysTo(day)), memory.stability);
}

}  // namespace hemo
