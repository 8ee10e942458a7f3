/*
 * Counts the unanswered words, picks the reason most of them share and builds the status line from
 * both. A separate check says whether any failure is worth asking again.
 */
#include "meaning/lookup_summary.h"

#include <algorithm>
#include <map>

namespace hemo {
namespace {

// The reason most failed words share; ties go to the first word's.
QString main_reason(const std::vector<MeaningAnswer> &answers)
{
    std::map<QString, int> counts;
    QString first;
    for (const MeaningAnswer &answer : answers) {
        const QString reason = lookup_failure_text(answer.outcome);
        // Found words are skipped, and so are failures whose text is empty, such as cancelled
        // lookups.
        if (answer.found || reason.isEmpty())
            continue;
        if (first.isEmpty())
            first = reason;
        ++counts[reason];
    }
    // The strict > keeps the first word's reason on a tie: with A:2 first and B:2, A stays, and
    // C:3 would win. With no reasons at all, best stays empty.
    QString best = first;
    for (const auto &[reason, count] : counts) {
        if (count > counts[best])
            best = reason;
    }
    return best;
}

}  // namespace

QString lookup_summary(const std::vector<MeaningAnswer> &answers)
{
    const auto failed =
        std::count_if(answers.begin(), answers.end(), [](const MeaningAnswer &a) { return !a.found; });
    if (failed == 0)
        return {};
    // True when every unanswered word was not asked; then the reason, e.g. "未查询词典服务（离线）", follows
    // the count directly.
    const bool none_asked = std::all_of(answers.begin(), answers.end(), [](const MeaningAnswer &a) {
        return a.found || a.outcome.failure == LookupFailure::not_asked;
    });
    const bool with_offline =
        std::any_of(answers.begin(), answers.end(), [](const MeaningAnswer &a) { return a.offline; });
    const QString reason = main_reason(answers);
    // For example, 3 words refused by the connection give "3 个字词未查到释义：无法连接词典服务（连接被拒绝）"; when every
    // failure was cancelled, the reason is empty and no colon is added.
    QString line = none_asked ? QStringLiteral("%1 个字词%2").arg(failed).arg(reason)
                              : QStringLiteral("%1 个字词未查到释义").arg(failed) +
                                    (reason.isEmpty() ? QString() : QStringLiteral("：") + reason);
    // The suffix is added when any answer carries an offline meaning, found or not.
    if (with_offline)
        line += QStringLiteral("，已列出离线释义");
    return line;
}

bool some_worth_retrying(const std::vector<MeaningAnswer> &answers)
{
    return std::any_of(answers.begin(), answers.end(),
                       [](const MeaningAnswer &a) { return !a.found && worth_retrying(a.outcome); });
}

}  // namespace hemo
