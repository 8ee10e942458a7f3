// Loading a word list of 100,000 lines into the main window: how long until every row is shown,
// and the longest time the window's event loop was held up meanwhile (what a user would feel
// as a freeze). Runs headless; prints its figures.

#include "app/main_window/main_window.h"
#include "wordlist/word_list_loader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

constexpr int lines = 100000;

// CPU time of the calling thread: on a busy machine the wall-clock gaps also hold the time the
// scheduler gave to other processes, which says nothing about this program.
qint64 thread_cpu_ns()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString write_list(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("list.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // GBK with CR LF, as shipped: 统编版|二年级|下册|课文N|n|祖先的摇篮
    for (int i = 0; i < lines; ++i)
        file.write(QByteArray("\xCD\xB3\xB1\xE0\xB0\xE6|\xB6\xFE\xC4\xEA\xBC\xB6|\xCF\xC2\xB2\xE1|") +
                   QByteArray::number(i / 20) + '|' + QByteArray::number(i % 20 + 1) +
                   "|\xD7\xE6\xCF\xC8\xB5\xC4\xD2\xA1\xC0\xBA\r\n");
    return path;
}

struct Run {
    double all_rows_ms;
    double longest_stall_ms;
    double longest_stall_cpu_ms;
    int rows;
};

Run load_once(const QString &path)
{
    hemo::MainWindow window(hemo::Settings{}, path);
    window.notifier().set_sink([](const QString &) {});
    window.show();
    const QAbstractItemModel *model = window.findChild<QTreeView *>(QStringLiteral("超级列表框1"))->model();

    // A zero timer fires once per turn of the event loop: the gap between two firings is how
    // long the loop was busy elsewhere.
    QElapsedTimer clock, since_tick;
    qint64 longest_ns = 0, longest_cpu_ns = 0, last_cpu_ns = thread_cpu_ns();
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest_ns = std::max(longest_ns, since_tick.nsecsElapsed());
        since_tick.restart();
        const qint64 cpu_ns = thread_cpu_ns();
        longest_cpu_ns = std::max(longest_cpu_ns, cpu_ns - last_cpu_ns);
        last_cpu_ns = cpu_ns;
    });
    clock.start();
    since_tick.start();
    ticker.start();
    while (window.word_list_loader().is_running())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double all_rows_ms = clock.nsecsElapsed() / 1e6;
    return {all_rows_ms, longest_ns / 1e6, longest_cpu_ns / 1e6, model->rowCount()};
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = write_list(folder);

    std::vector<Run> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(load_once(path));
    std::printf("word list of %d lines, %zu runs\n", lines, runs.size());
    for (const Run &run : runs)
        std::printf("  rows shown %6d   all rows shown after %6.1f ms   longest event-loop stall %5.1f ms "
                    "(window thread's own CPU time in a stall: at most %5.1f ms)\n",
                    run.rows, run.all_rows_ms, run.longest_stall_ms, run.longest_stall_cpu_ms);
    return 0;
}
