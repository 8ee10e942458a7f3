#pragma once
// A file written whole or not at all, for the PDF writers: the bytes go to a temporary file
// beside the target, which replaces the target only on commit(). Every write is carried out in
// full or recorded as the file's failure, with the system's reason (a full disk, say), and once
// failed the file takes no more bytes and never commits.

#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace hemo {

class WholeFile : public QIODevice {
public:
    explicit WholeFile(const QString &path);
    ~WholeFile() override;

    // Opens the temporary file; false (with failure() set) when it cannot be made.
    bool open_for_writing();
    // Replaces the target with what was written; false (with failure() set) otherwise.
    bool commit();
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

    QString path_;
    QSaveFile file_;
    QString failure_;
};

}  // namespace hemo
