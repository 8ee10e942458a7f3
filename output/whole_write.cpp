/*
 * Repeats short writes until every byte is in; a write of zero or less returns false.
 */
#include "output/whole_write.h"

namespace hemo {

bool write_whole(QIODevice &device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace hemo
