#pragma once
// A file system of a few hundred kilobytes, mounted for one test, to see what a full disk does
// to the program's files. Mounting needs root (CI runs as root); elsewhere `mounted()` is false
// and the test skips itself.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace hemo::test {

class TinyDisk {
public:
    explicit TinyDisk(qint64 bytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString file_path(const QString &name) const { return folder_.filePath(name); }

    // Fills the disk with a file of its own up to `keep_free` bytes, so the next write that
    // needs more fails part-way, after about that many bytes.
    void fill(qint64 keep_free = 0);

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// The whole content of a file; empty when it cannot be read.
QByteArray file_bytes(const QString &path);

}  // namespace hemo::test
