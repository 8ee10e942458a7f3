// hemo-sheets --check-writing, run as a user runs it: drawings of 十 written well, out of order,
// backwards and badly, files that are no drawing, and a character the stroke data lacks.

#include "strokes/stroke_table.h"

#include "common/sheets_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hemo {
namespace {

// The drawing file holds each stroke as a JSON array of [x, y] pairs; this writes one stroke in
// that form.
QJsonArray stroke_json(const QPolygonF &stroke)
{
    QJsonArray points;
    for (const QPointF &point : stroke)
        points.append(QJsonArray{point.x(), point.y()});
    return points;
}

// The stroke is taken by value, so the caller's points keep their order.
QPolygonF reversed(QPolygonF stroke)
{
    std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

class CheckWriting : public ::testing::Test {
protected:
    // If the table or the character is missing, ten_ stays empty. The tests that need the strokes
    // then stop at their ASSERT_EQ on count().
    CheckWriting()
    {
        const StrokeTable *table = shipped_stroke_table();
        EXPECT_NE(table, nullptr);
        if (table)
            ten_ = table->strokes(U'十').value_or(CharacterStrokes{});
    }

    // Each call writes a new numbered file, so the cases of one test never overwrite each other's
    // drawings. The QFile closes when it goes out of scope, before the path is handed to the
    // process.
    QString file(const QByteArray &bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("drawing-%1.json").arg(++files_));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QString drawing(const QString &character, const std::vector<QPolygonF> &strokes)
    {
        QJsonArray all;
        for (const QPolygonF &stroke : strokes)
            all.append(stroke_json(stroke));
        return file(QJsonDocument(QJsonObject{{QStringLiteral("character"), character},
                                              {QStringLiteral("strokes"), all}})
                        .toJson());
    }

    // QTemporaryDir deletes the folder and every drawing in it when the fixture is destroyed.
    QTemporaryDir folder_;
    int files_ = 0;
    CharacterStrokes ten_;
};

TEST_F(CheckWriting, PrintsALinePerStrokeAndTheVerdict)
{
    ASSERT_EQ(ten_.count(), 2);
    const QPolygonF across = ten_.medians[0], down = ten_.medians[1];
    // The horizontal stroke moved 40000 along x and -90000 along y, so it lies far from both
    // strokes of 十.
    const QPolygonF far = across.translated(40'000, -90'000);
    struct Case {
        const char *what;
        std::vector<QPolygonF> strokes;
        const char *leniency;
        QString output;
    };
    // Each output line is the number of a drawn stroke, a tab, and what that stroke was judged to
    // be. A closing verdict line follows with the counts. The leniency is given once in Chinese
    // and once in English, and both are expected to run with exit code 0. In the third case a
    // reversed stroke, a distant stroke, a one-point stroke and then the correct stroke are
    // expected to end with helped=1.
    const Case cases[] = {
        {"in order", {across, down}, nullptr,
         QStringLiteral("1\tok\n2\tok\nverdict\tright\tdone=2/2 first-time=2 helped=0 wrong-order=0\n")},
        {"the second stroke first", {down, across, down}, "严格",
         QStringLiteral("1\twrong-order:1\n2\tok\n3\tok\n"
                        "verdict\twrong\tdone=2/2 first-time=1 helped=0 wrong-order=1\n")},
        {"backwards, then three misses", {reversed(across), across, reversed(down), far, {down.first()}, down},
         "loose",
         QStringLiteral("1\tbackwards\n2\tok\n3\tbackwards\n4\tno-match\n5\tno-match\n6\tno-match\n"
                        "verdict\twrong\tdone=2/2 first-time=0 helped=1 wrong-order=0\n")},
        {"nothing drawn", {}, nullptr,
         QStringLiteral("verdict\tunfinished\tdone=0/2 first-time=0 helped=0 wrong-order=0\n")},
    };
    for (const Case &c : cases) {
        QStringList arguments{QStringLiteral("--check-writing"), drawing(QStringLiteral("十"), c.strokes)};
        // A case with a null leniency leaves the option out, so the tool's default applies.
        if (c.leniency)
            arguments << QStringLiteral("--leniency") << QString::fromUtf8(c.leniency);
        const test::SheetsProcess run = test::run_hemo_sheets(arguments);
        EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(run.output, c.output) << c.what;
    }
}

TEST_F(CheckWriting, AStrokeOfTenThousandPointsIsChecked)
{
    ASSERT_EQ(ten_.count(), 2);
    QPolygonF dense;
    // The points are spaced evenly from the first to the last point of the horizontal median.
    // Because i / 9999.0 runs from 0 to 1 inclusive, both ends are included. Only one of the two
    // strokes is drawn, so the verdict must be unfinished.
    const QLineF across(ten_.medians[0].first(), ten_.medians[0].last());
    for (int i = 0; i < 10'000; ++i)
        dense << across.pointAt(i / 9'999.0);
    const test::SheetsProcess run =
        test::run_hemo_sheets({QStringLiteral("--check-writing"), drawing(QStringLiteral("十"), {dense})});
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("1\tok\nverdict\tunfinished"))) << run.output.toStdString();
}

TEST_F(CheckWriting, RefusesWhatIsNoDrawing)
{
    struct Case {
        const char *what;
        QByteArray json;
        int exit_code;
        const char *said;
    };
    // Input that is not a valid drawing gives exit code 2. A valid drawing of a character without
    // stroke data gives exit code 1. `said` is a fragment the error text must contain, and strokes
    // are counted from 1 in it.
    const Case cases[] = {
        {"not JSON", "{\"character\": \"十\", ", 2, "not JSON"},
        {"a list", "[1, 2]", 2, "not a JSON object"},
        {"two characters", "{\"character\": \"十一\", \"strokes\": []}", 2, "one character"},
        {"no strokes", "{\"character\": \"十\"}", 2, "\"strokes\""},
        {"a point of three numbers", "{\"character\": \"十\", \"strokes\": [[[1, 2, 3]]]}", 2, "stroke 1"},
        {"a point as text", "{\"character\": \"十\", \"strokes\": [[[1, 2]], [[\"1\", 2]]]}", 2, "stroke 2"},
        {"no stroke data", "{\"character\": \"A\", \"strokes\": [[[1, 2], [3, 4]]]}", 1, "无笔顺数据"},
    };
    for (const Case &c : cases) {
        const test::SheetsProcess run = test::run_hemo_sheets({QStringLiteral("--check-writing"), file(c.json)});
        EXPECT_EQ(run.exit_code, c.exit_code) << c.what;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.said))) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.output.isEmpty()) << c.what;
    }
}

TEST_F(CheckWriting, CommandLineMistakes)
{
    const QString path = drawing(QStringLiteral("十"), {});
    // The mistakes are an unknown leniency, --leniency without --check-writing, and
    // --check-writing combined with --words. Each must give exit code 2.
    const QList<QStringList> mistakes = {
        {QStringLiteral("--check-writing"), path, QStringLiteral("--leniency"), QStringLiteral("很松")},
        {QStringLiteral("--leniency"), QStringLiteral("strict"), QStringLiteral("--words"), QStringLiteral("十")},
        {QStringLiteral("--check-writing"), path, QStringLiteral("--words"), QStringLiteral("十")},
    };
    for (const QStringList &arguments : mistakes)
        EXPECT_EQ(test::run_hemo_sheets(arguments).exit_code, 2) << arguments.join(u' ').toStdString();
    // An unreadable file is expected to give exit code 1, the same as a character without stroke
    // data, not 2 like malformed input.
    const test::SheetsProcess missing =
        test::run_hemo_sheets({QStringLiteral("--check-writing"), folder_.filePath(QStringLiteral("none.json"))});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("cannot read"))) << missing.errors.toStdString();
}

}  // namespace
}  // namespace hemo
