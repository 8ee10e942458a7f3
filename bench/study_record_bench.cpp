// Figures of the study record with 100,000 answers of one child (3,000 words over a year):
// - the due list (复习, and hemo-sheets --due);
// - the 记录 view's data: the summary with its 30 days and the counts due in the next days;
// - saving the 20 answers of one dictation (one transaction, review boxes updated);
// - opening the record, as a window or hemo-sheets does (integrity check, version check).

#include "study/study_record.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace hemo;

constexpr int answers = 100'000;
constexpr int words = 3'000;
const QDateTime now(QDate(2026, 3, 2), QTime(20, 0));

QString word_number(int n)
{
    static const QString characters = QStringLiteral("春夏秋冬山水日月花草风雨雪云天地人口手足");
    return QString(characters[n % 20]) + characters[(n / 20) % 20] + characters[(n / 400) % 20];
}

struct FilledRecord {
    QTemporaryDir folder;
    std::unique_ptr<StudyRecord> record;
    qint64 child = 0;

    FilledRecord()
    {
        record = std::make_unique<StudyRecord>(folder.filePath(QStringLiteral("study.sqlite")));
        child = record->children().at(0).id;
        std::vector<StudyResult> batch;
        for (int i = 0; i < answers; ++i) {
            // A dictation of 20 words a session, sessions spread over the past year.
            const QDateTime at = now.addDays(-365 + (i / 20) * 365 / (answers / 20)).addSecs(i % 20);
            batch.push_back({word_number(i % words), at, (i * 7) % 10 < 7, StudyHow::dictation});
            if (batch.size() == 1000) {
                record->record(child, batch, now);
                batch.clear();
            }
        }
    }
};

FilledRecord &filled()
{
    static FilledRecord record;
    return record;
}

void due_list(benchmark::State &state)
{
    FilledRecord &f = filled();
    size_t due = 0;
    for (auto _ : state)
        due = f.record->due_words(f.child, now.date()).size();
    state.counters["due_words"] = double(due);
}

void record_view(benchmark::State &state)
{
    FilledRecord &f = filled();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.record->children());
        benchmark::DoNotOptimize(f.record->summary(f.child, now.date()));
        benchmark::DoNotOptimize(f.record->due_in_next_days(f.child, now.date(), 7));
    }
}

void save_twenty(benchmark::State &state)
{
    FilledRecord &f = filled();
    int round = 0;
    for (auto _ : state) {
        std::vector<StudyResult> dictation;
        for (int i = 0; i < 20; ++i)
            dictation.push_back({word_number((round * 20 + i) % words), now.addSecs(-100'000 + round),
                                 i % 4 != 0, StudyHow::dictation});
        ++round;
        if (const StudyError error = f.record->record(f.child, dictation, now))
            state.SkipWithError(error.message.toStdString().c_str());
    }
}

void open_record(benchmark::State &state)
{
    FilledRecord &f = filled();
    for (auto _ : state) {
        StudyRecord opened(f.record->path());
        if (!opened.ready())
            state.SkipWithError(opened.problem().toStdString().c_str());
    }
}

}  // namespace

BENCHMARK(due_list)->Unit(benchmark::kMillisecond);
BENCHMARK(record_view)->Unit(benchmark::kMillisecond);
BENCHMARK(save_twenty)->Unit(benchmark::kMillisecond);
BENCHMARK(open_record)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
