#pragma once
// The print system's queues as `lpstat -p` lists them, the choice of one by name, and what the
// print system answered to the last job handed to it.

#include <QString>
#include <QStringList>

#include <vector>

namespace hemo {

struct PrintQueue {
    QString name;
    bool is_default = false;
    bool stopped = false;    // disabled (cupsdisable): jobs wait and nothing prints
    bool accepting = true;   // rejecting (cupsreject): new jobs are refused
};

std::vector<PrintQueue> print_queues();

struct QueueChoice {
    QString name;   // the queue to print to; empty when none fits
    QString error;  // why not, naming the queues there are
};

// `wanted` is a queue's name or "default" for the default queue. A queue that does not exist,
// is disabled or refuses jobs is no choice.
QueueChoice choose_print_queue(const QString &wanted);

// Why the print system refused the last job this thread handed to it; empty when it took the
// job or when no print system answers for the platform.
QString print_system_refusal();

}  // namespace hemo
