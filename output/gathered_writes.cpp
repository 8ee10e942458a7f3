#include "output/gathered_writes.h"

#include "output/whole_file.h"

namespace hemo {
namespace {

// Handed on at once beyond this: a page's content stream is written in pieces of about this
// size anyway, and the memory stays small.
constexpr qsizetype largest_gathering = 1024 * 1024;

}  // namespace

GatheredWrites::GatheredWrites(WholeFile &file) : file_(file)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool GatheredWrites::hand_on()
{
    if (!gathered_.isEmpty() && !file_.failed())
        file_.write(gathered_);
    gathered_.clear();
    return !file_.failed();
}

qint64 GatheredWrites::readData(char *, qint64)
{
    return -1;
}

qint64 GatheredWrites::writeData(const char *data, qint64 size)
{
    if (file_.failed())
        return -1;
    gathered_.append(data, size);
    if (gathered_.size() >= largest_gathering && !hand_on())
        return -1;
    return size;
}

}  // namespace hemo
