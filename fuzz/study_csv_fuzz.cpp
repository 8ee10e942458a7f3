// libFuzzer target for the study record's CSV files, which come from teachers, spreadsheets and
// other computers. Checks, besides the sanitizers: a file is taken whole or refused with a
// reason, every answer taken has a word the record accepts and a time no later than the bound,
// and what the export writes reads back as the same answers.

#include "fuzz/fuzz_checks.h"
#include "study/record_word.h"
#include "study/study_csv.h"

#include <cstddef>
#include <cstdint>

using hemo::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const hemo::ParsedStudyCsv parsed =
        hemo::parse_study_csv(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), now);
    check(parsed.error.isEmpty() || parsed.results.empty());
    for (const hemo::StudyResult &result : parsed.results)
        check(hemo::record_word_problem(result.word).isEmpty() && result.at.isValid() && result.at <= now);
    if (parsed.error.isEmpty()) {
        std::vector<hemo::StudyResult> seconds = parsed.results;
        for (hemo::StudyResult &result : seconds)  // the export writes whole seconds
            result.at = result.at.addMSecs(-result.at.time().msec());
        const hemo::ParsedStudyCsv again = hemo::parse_study_csv(hemo::study_csv(seconds), now);
        check(again.error.isEmpty() && again.results == seconds);
    }
    return 0;
}
