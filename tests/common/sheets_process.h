#pragma once
// Runs the built hemo-sheets as a child process and keeps what it said.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace hemo::test {

struct SheetsProcess {
    int exit_code = -1;     // -1 when it crashed or did not end
    QByteArray raw_output;  // standard output as written
    QString output;         // the same as UTF-8
    QString errors;         // standard error, UTF-8
};

// `in_child` runs in the child before the program starts (resource limits, signal dispositions).
SheetsProcess run_hemo_sheets(const QStringList &arguments,
                              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                              std::function<void()> in_child = {});

}  // namespace hemo::test
