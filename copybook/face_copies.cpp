#include "copybook/face_copies.h"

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

std::vector<FaceGlyph> spacing_marks_of(const QRawFont &face)
{
    std::vector<FaceGlyph> marks;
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

std::vector<FaceGlyph> plain_letters_of(const QRawFont &face)
{
    std::vector<FaceGlyph> letters;
    if (!face.isValid())
        return letters;
    for (char16_t character : std::u16string_view(u"abcdefghijklmnopqrstuvwxyz\u0131\u0237")) {
        const quint32 glyph = face.glyphIndexesForString(QString(QChar(character))).value(0);
        if (glyph != 0)
            letters.push_back({glyph, face.pathForGlyph(glyph)});
    }
    return letters;
}

std::optional<PlacedGlyph> matching_glyph(const std::vector<FaceGlyph> &candidates, const QPainterPath &part)
{
    if (part.isEmpty())
        return std::nullopt;
    for (const FaceGlyph &candidate : candidates) {
        if (candidate.outline.isEmpty())
            continue;
        const QPointF shift = part.boundingRect().topLeft() - candidate.outline.boundingRect().topLeft();
        if (same_outline(part, candidate.outline, shift))
            return PlacedGlyph{candidate.glyph, shift};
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

namespace {

quint16 read_u16(const QByteArray &data, qsizetype at)
{
    return at + 2 <= data.size() ? quint16((quint8(data[at]) << 8) | quint8(data[at + 1])) : 0;
}

void append_u16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8)).append(char(v & 0xff));
}

void append_u32(QByteArray &out, quint32 v)
{
    append_u16(out, quint16(v >> 16));
    append_u16(out, quint16(v & 0xffff));
}

struct Table {
    const char *tag;
    QByteArray data;
};

// Every table a TrueType face draws and measures its glyphs with, and its character map when
// `with_characters`; `glyf` and `loca` as given when not empty.
std::vector<Table> tables_of(const QRawFont &face, const QString &family, bool with_characters, QByteArray glyf,
                             QByteArray loca, QByteArray head)
{
    static constexpr std::array<const char *, 14> tags = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                                          "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
    std::vector<Table> tables;
    for (const char *tag : tags) {
        if (!with_characters && qstrcmp(tag, "cmap") == 0)
            continue;
        QByteArray data = qstrcmp(tag, "name") == 0                      ? name_table(family)
                          : qstrcmp(tag, "post") == 0                    ? without_glyph_names(face.fontTable(tag))
                          : qstrcmp(tag, "glyf") == 0 && !glyf.isEmpty() ? glyf
                          : qstrcmp(tag, "loca") == 0 && !loca.isEmpty() ? loca
                          : qstrcmp(tag, "head") == 0 && !head.isEmpty() ? head
                                                                         : face.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tag, std::move(data)});
    }
    return tables;
}

// The tables wrapped as a font file: a directory sorted by tag (as the tables are), each table on
// four bytes; empty when a table the glyphs need is missing.
QByteArray font_file(const std::vector<Table> &tables)
{
    static constexpr std::array<const char *, 6> needed = {"glyf", "head", "hhea", "hmtx", "loca", "maxp"};
    const bool drawable = std::all_of(needed.begin(), needed.end(), [&](const char *tag) {
        return std::any_of(tables.begin(), tables.end(), [&](const Table &t) { return qstrcmp(t.tag, tag) == 0; });
    });
    if (!drawable)
        return {};
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    append_u32(file, 0x00010000);
    append_u16(file, count);
    append_u16(file, quint16(power * 16));
    append_u16(file, log2);
    append_u16(file, quint16(count * 16 - power * 16));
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
        append_u32(file, sum);
        append_u32(file, offset);
        append_u32(file, quint32(table.data.size()));
        offset += (quint32(table.data.size()) + 3) & ~3u;
    }
    for (const Table &table : tables) {
        file.append(table.data);
        file.append((4 - table.data.size() % 4) % 4, '\0');
    }
    return file;
}

}  // namespace

QByteArray face_without_character_map(const QRawFont &face, const QString &family)
{
    return font_file(tables_of(face, family, false, {}, {}, {}));
}

QByteArray face_of_bodies(const QRawFont &face, const QString &family, const std::vector<BodyGlyph> &bodies)
{
    QByteArray head = face.fontTable("head"), maxp = face.fontTable("maxp");
    const QByteArray glyf = face.fontTable("glyf"), loca = face.fontTable("loca");
    const quint16 units_per_em = read_u16(head, 18);
    const bool long_offsets = read_u16(head, 50) == 1;
    const int glyphs = read_u16(maxp, 4);
    if (head.size() < 54 || units_per_em == 0 || glyphs == 0 || loca.size() < (glyphs + 1) * (long_offsets ? 4 : 2))
        return {};
    const auto offset_of = [&](int glyph) -> quint32 {
        return long_offsets ? (quint32(read_u16(loca, glyph * 4)) << 16) | read_u16(loca, glyph * 4 + 2)
                            : quint32(read_u16(loca, glyph * 2)) * 2;
    };
    std::map<quint32, const BodyGlyph *> replaced;
    for (const BodyGlyph &body : bodies)
        replaced[body.letter] = &body;
    // Each glyph as it is, but a toned letter as one component: its plain letter, moved. Offsets
    // go long, so any size of table fits.
    QByteArray new_glyf, new_loca;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        append_u32(new_loca, quint32(new_glyf.size()));
        const auto found = replaced.find(quint32(glyph));
        if (found == replaced.end()) {
            new_glyf.append(glyf.mid(offset_of(glyph), offset_of(glyph + 1) - offset_of(glyph)));
        } else {
            const PlacedGlyph &body = found->second->body;
            const auto units = [&](qreal em) { return qint16(std::lround(em * units_per_em / 1000)); };
            const qint16 dx = units(body.offset.x()), dy = qint16(-units(body.offset.y()));
            // A composite glyph that keeps the letter's own box: the rasteriser places an outline
            // by its box's left edge and the side bearing, both the letter's.
            append_u16(new_glyf, quint16(-1));
            new_glyf.append(glyf.mid(offset_of(glyph) + 2, 8));
            append_u16(new_glyf, 0x0003);  // arguments are words, and x and y offsets
            append_u16(new_glyf, quint16(body.glyph));
            append_u16(new_glyf, quint16(dx));
            append_u16(new_glyf, quint16(dy));
        }
        new_glyf.append((4 - new_glyf.size() % 4) % 4, '\0');
    }
    append_u32(new_loca, quint32(new_glyf.size()));
    head[50] = 0;
    head[51] = 1;
    return font_file(tables_of(face, family, true, new_glyf, new_loca, head));
}

QRawFont added_face(const QRawFont &face, const QString &role, const std::function<QByteArray(const QString &)> &make)
{
    // Added once for each face and role; the font database keeps it for good.
    static std::mutex lock;
    static std::map<QString, QString> added;  // face and role -> the added family, or empty
    const QString key = face.familyName() + QLatin1Char('/') + role;
    QString family;
    {
        const std::lock_guard guard(lock);
        const auto known = added.find(key);
        if (known != added.end()) {
            family = known->second;
        } else {
            family = QStringLiteral("Hemo %1 %2").arg(face.familyName(), role);
            const QByteArray data = make(family);
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0)
                family.clear();
            added.emplace(key, family);
        }
    }
    if (family.isEmpty())
        return {};
    QFont font(family);
    font.setPixelSize(int(face.pixelSize()));
    QRawFont made = QRawFont::fromFont(font);
    // Never another face in its place: its glyph indexes would be other glyphs.
    return made.familyName() == family ? made : QRawFont();
}

}  // namespace hemo
