/*
 * Runs the built hemo-sheets with the given environment, waits up to two minutes, and returns its
 * exit code and both output streams.
 */
#include "common/sheets_process.h"

#include <QProcess>

namespace hemo::test {

SheetsProcess run_hemo_sheets(const QStringList &arguments, const QProcessEnvironment &environment,
                              std::function<void()> in_child)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // With an empty function, no child modifier is installed.
    if (in_child)
        process.setChildProcessModifier(std::move(in_child));
    process.start(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"), arguments);
    const bool ended = process.waitForFinished(120000);
    const QByteArray output = process.readAllStandardOutput();
    // Reports -1 after a timeout or a crash, since exitCode() means nothing then. The raw bytes
    // are kept next to the UTF-8 text.
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output,
            QString::fromUtf8(output), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace hemo::test
