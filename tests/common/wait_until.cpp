/*
 * Polls `done` while the event loop runs in 10 ms slices with 2 ms sleeps between them, until 20
 * seconds have passed.
 */
#include "common/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace hemo::test {

bool wait_until(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Asks one last time, so a condition met during the last slice still counts.
    return done();
}

}  // namespace hemo::test
