#pragma once
// Keeping a damaged record: the file (and its write-ahead log, which holds the latest saves) is
// copied byte for byte beside itself under a time-stamped name. An earlier copy is never
// replaced.

#include <QDateTime>
#include <QString>

namespace hemo {

// The copy of `path` made at `now` ("study.sqlite.broken-20260305-193000"), or an empty text when
// it could not be made.
QString copy_broken_file(const QString &path, const QDateTime &now = QDateTime::currentDateTime());

}  // namespace hemo
