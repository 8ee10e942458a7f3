#pragma once
// Writing a file's bytes so that a failure carries the system's reason.

#include <QIODevice>

namespace hemo {

// Writes all `size` bytes. A disk that fills up part-way through a write takes what fits and
// reports nothing; only the next write fails with the reason ("No space left on device"), so a
// short write is followed by another until one fails. Open the file Unbuffered: a buffer that
// fails while it is flushed loses the reason the same way.
bool write_whole(QIODevice &device, const char *data, qint64 size);

}  // namespace hemo
