#pragma once
// Keeping a damaged record: the file (and its write-ahead log, which holds the latest saves) is
// copied byte for byte beside itself under a time-stamped name. An earlier copy is never
// replaced, and the same damaged bytes are copied only once: a program started again and again
// on the same damaged file must not fill the disk with copies of it.

#include <QDateTime>
#include <QString>

namespace hemo {

struct BrokenFileCopy {
    QString path;          // the copy ("study.sqlite.broken-20260305-193000"); empty: none could be made
    bool earlier = false;  // an earlier copy already held these bytes: nothing was copied now
};

// The copy of `path` (made at `now`, or found among the earlier ones).
BrokenFileCopy copy_broken_file(const QString &path, const QDateTime &now = QDateTime::currentDateTime());

}  // namespace hemo
