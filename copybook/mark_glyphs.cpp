#include "copybook/mark_glyphs.h"

#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace hemo {
namespace {

// The spacing marks fonts compose pinyin's letters from: macron, acute, caron, grave, diaeresis,
// circumflex, their modifier-letter twins, and the dot of i and j.
constexpr char16_t spacing_marks[] = u"\u02C9\u00AF\u00B4\u02CA\u02C7\u0060\u02CB\u00A8\u02C6\u005E\u02D9";

// Outlines count as the same within this much of the 1000 px em (0.03 px on a 300-dpi page).
constexpr qreal same_within = 0.5;

std::vector<QPolygonF> contours_of(const QPainterPath &path)
{
    std::vector<QPolygonF> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || contours.empty())
            contours.emplace_back();
        contours.back() << QPointF(e);
    }
    return contours;
}

bool same_contour(const QPolygonF &a, const QPolygonF &b, QPointF shift)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QPointF d = a[i] - (b[i] + shift);
        if (std::abs(d.x()) > same_within || std::abs(d.y()) > same_within)
            return false;
    }
    return true;
}

// Whether `candidate` moved by `shift` has every contour of `mark` and no other, in any order.
bool same_outline(const QPainterPath &mark, const QPainterPath &candidate, QPointF shift)
{
    const std::vector<QPolygonF> want = contours_of(mark), have = contours_of(candidate);
    if (want.size() != have.size())
        return false;
    std::vector<bool> used(have.size(), false);
    for (const QPolygonF &contour : want) {
        bool found = false;
        for (size_t k = 0; k < have.size() && !found; ++k)
            if (!used[k] && same_contour(contour, have[k], shift))
                used[k] = found = true;
        if (!found)
            return false;
    }
    return true;
}

}  // namespace

std::vector<SpacingMark> spacing_marks_of(const QRawFont &face)
{
    std::vector<SpacingMark> marks;
    if (!face.isValid())
        return marks;
    for (char16_t character : std::u16string_view(spacing_marks)) {
        const quint32 glyph = face.glyphIndexesForString(QString(QChar(character))).value(0);
        if (glyph == 0)
            continue;
        QPainterPath outline = face.pathForGlyph(glyph);
        if (!outline.isEmpty())
            marks.push_back({glyph, std::move(outline)});
    }
    return marks;
}

std::optional<MarkGlyph> matching_mark_glyph(const std::vector<SpacingMark> &marks, const QPainterPath &mark)
{
    if (mark.isEmpty())
        return std::nullopt;
    for (const SpacingMark &candidate : marks) {
        const QPointF shift = mark.boundingRect().topLeft() - candidate.outline.boundingRect().topLeft();
        if (same_outline(mark, candidate.outline, shift))
            return MarkGlyph{candidate.glyph, shift};
    }
    return std::nullopt;
}

namespace {

// A 'name' table that names the face `family`, Regular, in Windows' Unicode records.
QByteArray name_table(const QString &family)
{
    const std::array<std::pair<quint16, QString>, 4> names = {
        {{1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, QString(family).remove(QLatin1Char(' '))}}};
    QByteArray strings, table;
    const auto u16 = [&table](quint16 v) { table.append(char(v >> 8)).append(char(v & 0xff)); };
    u16(0);
    u16(quint16(names.size()));
    u16(quint16(6 + 12 * names.size()));
    for (const auto &[id, text] : names) {
        QByteArray utf16be;
        for (QChar c : text)
            utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        for (quint16 v : {quint16(3), quint16(1), quint16(0x409), id, quint16(utf16be.size()), quint16(strings.size())})
            u16(v);
        strings.append(utf16be);
    }
    return table + strings;
}

// The 'post' table without glyph names (its version 3): FreeType would otherwise make a character
// map of its own from names such as "grave" and "dieresis".
QByteArray without_glyph_names(const QByteArray &post)
{
    if (post.size() < 32)
        return {};
    QByteArray header = post.left(32);
    header[0] = 0;
    header[1] = 3;
    header[2] = header[3] = 0;
    return header;
}

}  // namespace

QByteArray face_without_character_map(const QRawFont &face, const QString &family)
{
    // Every table a TrueType face draws and measures its glyphs with; not 'cmap'.
    static constexpr std::array<const char *, 13> tags = {"OS/2", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea",
                                                          "hmtx", "loca", "maxp", "name", "post", "prep"};
    struct Table {
        const char *tag;
        QByteArray data;
    };
    std::vector<Table> tables;
    for (const char *tag : tags) {
        QByteArray data = qstrcmp(tag, "name") == 0   ? name_table(family)
                          : qstrcmp(tag, "post") == 0 ? without_glyph_names(face.fontTable(tag))
                                                      : face.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tag, std::move(data)});
    }
    static constexpr std::array<const char *, 6> needed = {"glyf", "head", "hhea", "hmtx", "loca", "maxp"};
    const bool drawable = std::all_of(needed.begin(), needed.end(), [&](const char *tag) {
        return std::any_of(tables.begin(), tables.end(), [&](const Table &t) { return qstrcmp(t.tag, tag) == 0; });
    });
    if (!drawable)
        return {};

    // The sfnt wrapper: a directory of tables sorted by tag (as `tags` is), each on four bytes.
    const auto u16 = [](QByteArray &out, quint16 v) { out.append(char(v >> 8)).append(char(v & 0xff)); };
    const auto u32 = [&](QByteArray &out, quint32 v) { u16(out, quint16(v >> 16)); u16(out, quint16(v & 0xffff)); };
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    u32(file, 0x00010000);
    u16(file, count);
    u16(file, quint16(power * 16));
    u16(file, log2);
    u16(file, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    for (const Table &table : tables) {
        quint32 sum = 0;
        for (qsizetype i = 0; i < table.data.size(); i += 4) {
            quint32 word = 0;
            for (int k = 0; k < 4; ++k)
                word = (word << 8) | (i + k < table.data.size() ? quint8(table.data[i + k]) : 0);
            sum += word;
        }
        file.append(table.tag, 4);
        u32(file, sum);
        u32(file, offset);
        u32(file, quint32(table.data.size()));
        offset += (quint32(table.data.size()) + 3) & ~3u;
    }
    for (const Table &table : tables) {
        file.append(table.data);
        file.append((4 - table.data.size() % 4) % 4, '\0');
    }
    return file;
}

QRawFont mark_face_of(const QRawFont &face)
{
    // Added once for each face the process letters pinyin in; the database keeps it for good.
    static std::mutex lock;
    static std::map<QString, QString> added;  // the face's family -> the added family, or empty
    QString family;
    {
        const std::lock_guard guard(lock);
        const auto known = added.find(face.familyName());
        if (known != added.end()) {
            family = known->second;
        } else {
            family = QStringLiteral("Hemo %1 Marks").arg(face.familyName());
            const QByteArray data = face_without_character_map(face, family);
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0)
                family.clear();
            added.emplace(face.familyName(), family);
        }
    }
    if (family.isEmpty())
        return {};
    QFont font(family);
    font.setPixelSize(int(face.pixelSize()));
    QRawFont marks = QRawFont::fromFont(font);
    // Never another face in its place: its glyph indexes would be other glyphs.
    return marks.familyName() == family ? marks : QRawFont();
}

}  // namespace hemo
