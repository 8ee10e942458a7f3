#pragma once
// A file written whole or not at all, for the PDF and audio writers: the bytes go to a
// temporary file beside the target, which replaces the target only on commit(). Every write is
// carried out in full or recorded as the file's failure, with the system's reason (a full disk,
// say), and once failed the file takes no more bytes and never commits. A device or pipe
// (/dev/null, a FIFO, "-" for standard output) is written straight into instead: renaming over
// it would replace the device. Other targets (a folder) are refused at open.

#include "output/output_target.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace hemo {

class WholeFile : public QIODevice {
public:
    // `what_failed` starts every failure message: "导出PDF失败：无法写入文件 …".
    explicit WholeFile(const QString &path, const QString &what_failed = QStringLiteral("导出PDF失败"));
    ~WholeFile() override;

    // Opens the temporary file (or the device); false (with failure() set) when it cannot.
    bool open_for_writing();
    // Replaces the target with what was written; false (with failure() set) otherwise.
    bool commit();
    // Writes `bytes` again at `position` (a header whose sizes are known only at the end) and
    // goes on at the end. Only a regular file can be written back into: false for a device or
    // pipe, without failing.
    bool rewrite_at(qint64 position, const QByteArray &bytes);
    bool can_rewrite() const { return kind_.kind == OutputKind::file; }
    // Records a failure found elsewhere; the file then never commits.
    void fail(const QString &message);

    bool failed() const { return !failure_.isEmpty(); }
    // "导出PDF失败：…" with the path and the reason; empty while all is well.
    QString failure() const { return failure_; }

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail_with_reason(const QString &reason);
    QFileDevice &target();
    bool open_stream();

    QString path_;
    QString what_failed_;
    OutputTarget kind_;
    QSaveFile file_;  // a regular file
    QFile stream_;    // a device or pipe
    QString pipe_problem_;  // why a named pipe could not be opened
    QString failure_;
};

}  // namespace hemo
