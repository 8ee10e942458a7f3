// Narrowing a word list of 100,000 rows with the filter bar: what a choice of grade, a choice
// of lesson and one keystroke in the search field cost the window's thread, and what filling
// the choices costs while the rows arrive. Runs headless; prints its figures.

#include "app/main_window/word_list_filter.h"
#include "app/main_window/word_list_filter_bar.h"
#include "wordlist/word_list_model.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <functional>

namespace {

constexpr int rows = 100000;
constexpr int slice = 2000;  // rows handed to the window at once while loading

// Six grades, two semesters, 30 lessons a term, 20 words a lesson, repeating.
hemo::WordListRow row(int i)
{
    const int lesson = i / 20;
    return {QStringLiteral("统编版"), QStringLiteral("%1年级").arg(lesson / 60 % 6 + 1),
            lesson / 30 % 2 ? QStringLiteral("下册") : QStringLiteral("上册"), QStringLiteral("课文%1").arg(lesson % 30 + 1),
            QString::number(i % 20 + 1), QStringLiteral("祖先%1").arg(i)};
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    hemo::WordListModel model;
    hemo::WordListFilter filter;
    filter.setSourceModel(&model);
    hemo::WordListFilterBar bar(&filter);
    auto *grade = bar.findChild<QComboBox *>(QStringLiteral("组合框_年级"));
    auto *lesson = bar.findChild<QComboBox *>(QStringLiteral("组合框_所属"));
    auto *search = bar.findChild<QLineEdit *>(QStringLiteral("编辑框_搜索"));

    double longest_slice = 0;
    const double filling = milliseconds([&] {
        for (int first = 0; first < rows; first += slice) {
            std::vector<hemo::WordListRow> batch;
            for (int i = first; i < first + slice; ++i)
                batch.push_back(row(i));
            longest_slice = std::max(longest_slice, milliseconds([&] { model.append_rows(std::move(batch)); }));
        }
    });
    std::printf("word list of %d rows, filter bar over it\n", rows);
    std::printf("  rows arriving in slices of %d: %7.1f ms in all, longest slice %6.1f ms\n", slice, filling,
                longest_slice);
    for (int run = 0; run < 3; ++run) {
        const double by_grade = milliseconds([&] { grade->setCurrentIndex(run % 2 + 1); });
        const double by_lesson = milliseconds([&] { lesson->setCurrentIndex(3); });
        const int lesson_rows = filter.rowCount();
        const double keystroke = milliseconds([&] { search->setText(QStringLiteral("祖")); });
        const double cleared = milliseconds([&] {
            search->clear();
            lesson->setCurrentIndex(0);
            grade->setCurrentIndex(0);
        });
        std::printf("  choose a grade %6.1f ms   a lesson %6.1f ms (%d rows shown)   one search keystroke %6.1f ms   "
                    "back to all rows %6.1f ms\n",
                    by_grade, by_lesson, lesson_rows, keystroke, cleared);
    }
    return 0;
}
