#include "strokes/stroke_table.h"

#include "config/folders.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace hemo {
namespace {

constexpr int index_entry_size = 8;
constexpr uchar no_name = 255;
// Version 2 added each character's radical strokes, version 3 the checksum at the end; a table
// of another layout is not read.
constexpr quint16 table_version = 3;
constexpr qint64 header_size = 8;    // "HMSO", version, name count
constexpr qint64 checksum_size = 4;  // CRC-32 of every byte before it

// Reads the table's variable-length numbers, never past its end.
class Reader {
public:
    Reader(const uchar *at, const uchar *end) : at_(at), end_(end) {}

    bool ok() const { return ok_; }
    const uchar *position() const { return at_; }

    void skip(uint bytes)
    {
        if (bytes > uint(end_ - at_)) {
            ok_ = false;
            at_ = end_;
        } else {
            at_ += bytes;
        }
    }

    uint byte()
    {
        if (at_ >= end_) {
            ok_ = false;
            return 0;
        }
        return *at_++;
    }

    uint varint()
    {
        uint value = 0;
        for (int shift = 0; shift < 32; shift += 7) {
            const uint next = byte();
            value |= (next & 0x7F) << shift;
            if (!(next & 0x80))
                return value;
        }
        ok_ = false;
        return 0;
    }

    // Points are stored as differences from the previous point, zigzag-coded.
    QPointF point()
    {
        const auto signed_of = [](uint v) { return int(v >> 1) ^ -int(v & 1); };
        const int dx = signed_of(varint()); // two statements: x is read before y
        const int dy = signed_of(varint());
        last_ += QPoint(dx, dy);
        return last_;
    }

private:
    const uchar *at_;
    const uchar *end_;
    QPoint last_;
    bool ok_ = true;
};

QPainterPath read_outline(Reader &reader)
{
    const uint commands = reader.varint();
    // The command kinds, two bits each, stand before the points; each is read as its points are.
    const uchar *kinds = reader.position();
    reader.skip((commands + 3) / 4);
    QPainterPath path;
    // Curves take three elements each; reserving saves the path's repeated growth.
    path.reserve(int(std::min<uint>(commands, 4096)) * 3);
    for (uint index = 0; index < commands; ++index) {
        if (!reader.ok())
            break;
        const uint kind = (kinds[index / 4] >> (2 * (index % 4))) & 3;
        if (kind == 0) {
            path.moveTo(reader.point());
        } else if (kind == 1) {
            path.lineTo(reader.point());
        } else if (kind == 2) {
            const QPointF control = reader.point();
            path.quadTo(control, reader.point());
        } else {
            const QPointF first = reader.point();
            const QPointF second = reader.point();
            path.cubicTo(first, second, reader.point());
        }
    }
    path.closeSubpath();
    return path;
}

} // namespace

StrokeTableOpening StrokeTable::open_checked(const QString &path)
{
    std::unique_ptr<StrokeTable> table(new StrokeTable);
    table->file_.setFileName(path);
    if (!table->file_.open(QIODevice::ReadOnly))
        return {nullptr, true, {}};
    table->size_ = table->file_.size();
    table->bytes_ = table->size_ > 0 ? table->file_.map(0, table->size_) : nullptr;
    if (const QString damage = table->check(); !damage.isEmpty())
        return {nullptr, false, damage};
    return {std::move(table), false, {}};
}

std::unique_ptr<StrokeTable> StrokeTable::open(const QString &path)
{
    return open_checked(path).table;
}

// The layout is checked before anything is read through it, the checksum first: it finds a cut
// or overwritten file whatever part was hit.
QString StrokeTable::check()
{
    if (!bytes_ || size_ < header_size + checksum_size)
        return QStringLiteral("文件只有 %1 字节").arg(size_);
    if (std::memcmp(bytes_, "HMSO", 4) != 0)
        return QStringLiteral("不是笔顺数据文件");
    if (const quint16 version = qFromLittleEndian<quint16>(bytes_ + 4); version != table_version)
        return QStringLiteral("版本 %1，本程序读版本 %2").arg(version).arg(table_version);
    const qint64 end = size_ - checksum_size;
    // zlib's CRC-32, as the generator's Python computes it; a table-driven loop of our own took
    // several times as long over the 8 MB checked at every start.
    if (::crc32_z(0, bytes_, size_t(end)) != qFromLittleEndian<quint32>(bytes_ + end))
        return QStringLiteral("校验和不符");
    const uint name_count = qFromLittleEndian<quint16>(bytes_ + 6);
    const uchar *at = bytes_ + header_size;
    for (uint i = 0; i < name_count; ++i) {
        if (at >= bytes_ + end || *at > bytes_ + end - at - 1)
            return QStringLiteral("笔画名称越界");
        const uint length = *at++;
        names_ << QString::fromUtf8(reinterpret_cast<const char *>(at), length);
        at += length;
    }
    if (bytes_ + end - at < 4)
        return QStringLiteral("索引越界");
    count_ = qFromLittleEndian<quint32>(at);
    index_ = at + 4;
    if (count_ > size_t(bytes_ + end - index_) / index_entry_size)
        return QStringLiteral("索引越界");
    return check_index(index_ + count_ * index_entry_size - bytes_, end);
}

// Code points strictly ascending (the search relies on it), every record inside the body.
QString StrokeTable::check_index(qint64 body_start, qint64 body_end) const
{
    char32_t previous = 0;
    for (size_t i = 0; i < count_; ++i) {
        const uchar *entry = index_ + i * index_entry_size;
        const char32_t code = qFromLittleEndian<quint32>(entry);
        const qint64 offset = qFromLittleEndian<quint32>(entry + 4);
        if ((i > 0 && code <= previous) || offset < body_start || offset >= body_end)
            return QStringLiteral("索引第 %1 项越界").arg(i + 1);
        previous = code;
    }
    return {};
}

const uchar *StrokeTable::record(char32_t character) const
{
    // The index is ordered by code point: a binary search over its fixed-size entries.
    size_t low = 0, high = count_;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        const uchar *entry = index_ + middle * index_entry_size;
        const char32_t code = qFromLittleEndian<quint32>(entry);
        if (code == character) {
            const quint32 offset = qFromLittleEndian<quint32>(entry + 4);
            return bytes_ + offset;  // inside the body: checked when the table was opened
        }
        if (code < character)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

bool StrokeTable::contains(char32_t character) const
{
    return record(character) != nullptr;
}

int StrokeTable::stroke_count(char32_t character) const
{
    const uchar *at = record(character);
    return at && at < bytes_ + size_ ? *at : 0;
}

std::optional<CharacterStrokes> StrokeTable::strokes(char32_t character) const
{
    const uchar *at = record(character);
    if (!at)
        return std::nullopt;
    Reader reader(at, bytes_ + size_);
    const uint count = reader.byte();
    CharacterStrokes strokes;
    for (uint i = 0; i < count; ++i) {
        const uint name = reader.byte();
        strokes.names << (name != no_name && name < uint(names_.size()) ? names_[int(name)] : QString());
    }
    const uint radical_count = reader.byte();
    for (uint i = 0; i < radical_count; ++i)
        if (const uint index = reader.byte(); index < count)
            strokes.radical_strokes.push_back(int(index));
    for (uint i = 0; i < count; ++i)
        strokes.outlines.push_back(read_outline(reader));
    for (uint i = 0; i < count; ++i) {
        QPolygonF median;
        const uint points = reader.varint();
        for (uint p = 0; p < points && reader.ok(); ++p)
            median << reader.point();
        strokes.medians.push_back(median);
    }
    if (!reader.ok())
        return std::nullopt;
    return strokes;
}

namespace {

std::atomic<bool> shipped_opened{false};

const StrokeTableOpening &shipped_opening()
{
    static const StrokeTableOpening opening = [] {
        shipped_opened = true;
        return StrokeTable::open_checked(data_folder() + QStringLiteral("/stroke_order.bin"));
    }();
    return opening;
}

}  // namespace

bool shipped_stroke_table_opened()
{
    return shipped_opened;
}

const StrokeTable *shipped_stroke_table()
{
    return shipped_opening().table.get();
}

QString shipped_stroke_table_damage()
{
    const QString &damage = shipped_opening().damage;
    return damage.isEmpty() ? QString() : QStringLiteral("笔顺数据已损坏（%1）").arg(damage);
}

} // namespace hemo
