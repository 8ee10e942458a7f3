/*
 * Tests lesson lists kept as text files of pipe-separated lines ending in CR LF: writing and
 * reading the user's own lessons, merging imported lessons, cleaning names and words, and finding
 * lessons in a catalog built from a shipped list and the own file. Reading accepts UTF-8 and GBK
 * files and refuses the whole file at the first bad line, naming file and line. Helpers build
 * lessons in the first semester of a grade and render lesson lists as "key: words" lines, so whole
 * lists compare in one expectation.
 */
#include "common/user_folders.h"
#include "lessons/lesson_catalog.h"
#include "lessons/lesson_file.h"
#include "lessons/own_lessons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

Lesson lesson(const QString &name, const QStringList &words, int grade = 4)
{
    Lesson l;
    // grade_text turns the number into its grade text; 4 gives 四年级, as the expected file line and
    // keys show.
    l.grade = grade_text(grade);
    l.semester = QStringLiteral("上册");
    l.name = name;
    l.words = words;
    return l;
}

// Lessons as "key: words" lines, so a failure shows everything at a glance.
QStringList listed(const std::vector<Lesson> &lessons)
{
    QStringList lines;
    for (const Lesson &l : lessons)
        lines << l.key() + QStringLiteral(": ") + l.words.join(u',');
    return lines;
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(LessonFiles, OwnLessonsRoundTripThroughTheUserDataFolder)
{
    // The temporary folders stand in for the user folders while the test runs, so own_lessons_path
    // lies under them.
    test::TemporaryUserFolders folders;
    EXPECT_TRUE(own_lessons_path().startsWith(folders.data()));
    // With no file yet, reading gives no lessons and no fault.
    EXPECT_TRUE(read_own_lessons().lessons.empty());  // nothing there yet is no fault
    EXPECT_TRUE(read_own_lessons().fault.isEmpty());
    const std::vector<Lesson> saved = {lesson(QStringLiteral("第1课 古诗"), {QStringLiteral("春晓"), QStringLiteral("眠")}),
                                       lesson(QStringLiteral("第2课"), {QStringLiteral("蜻蜓")}, 3)};
    // An empty returned text means the write succeeded.
    ASSERT_EQ(write_lesson_file(own_lessons_path(), saved), QString());
    const LessonFileRead read = read_own_lessons();
    EXPECT_EQ(read.fault, QString());
    EXPECT_EQ(listed(read.lessons), listed(saved));
    QFile file(own_lessons_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line fixes the format: six pipe-separated fields in UTF-8, the grade written as
    // text, ending in CR LF.
    EXPECT_EQ(file.readLine(), QStringLiteral("我的|四年级|上册|第1课 古诗|1|春晓\r\n").toUtf8());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folders.data() + QStringLiteral("/hemo")).entryList(QDir::Files).size(), 1);
}

TEST(LessonFiles, ImportReplacesOrKeepsBoth)
{
    const std::vector<Lesson> own = {lesson(QStringLiteral("古诗"), {QStringLiteral("春晓")}),
                                     lesson(QStringLiteral("识字"), {QStringLiteral("天")})};
    const std::vector<Lesson> incoming = {lesson(QStringLiteral("古诗"), {QStringLiteral("静夜思")}),
                                          lesson(QStringLiteral("新课"), {QStringLiteral("月")})};
    // Only incoming names already present among the own lessons are reported.
    EXPECT_EQ(duplicate_lesson_names(own, incoming), QStringList{QStringLiteral("古诗")});
    // replace puts each incoming lesson where the same-named one stood and appends new ones after
    // the rest.
    EXPECT_EQ(listed(with_lessons_added(own, incoming, DuplicateLessons::replace)),
              (QStringList{QStringLiteral("我的/四年级/上册/古诗: 静夜思"), QStringLiteral("我的/四年级/上册/识字: 天"),
                           QStringLiteral("我的/四年级/上册/新课: 月")}));
    // keep_both keeps the old lesson in place and appends the incoming one renamed with a (2)
    // suffix.
    EXPECT_EQ(listed(with_lessons_added(own, incoming, DuplicateLessons::keep_both)),
              (QStringList{QStringLiteral("我的/四年级/上册/古诗: 春晓"), QStringLiteral("我的/四年级/上册/识字: 天"),
                           QStringLiteral("我的/四年级/上册/古诗 (2): 静夜思"),
                           QStringLiteral("我的/四年级/上册/新课: 月")}));
}

TEST(LessonFiles, ExportedFileImportsAgainAndAGbkListReadsToo)
{
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("课.txt"));
    const std::vector<Lesson> lessons = {lesson(QStringLiteral("古诗"), {QStringLiteral("春晓"), QStringLiteral("啼鸟")})};
    ASSERT_EQ(write_lesson_file(exported, lessons), QString());
    // Reading back the exported file gives the same keys and words.
    EXPECT_EQ(listed(read_lesson_file(exported).lessons), listed(lessons));
    const QString gbk = dir.filePath(QStringLiteral("gbk.txt"));
    // A list written in GBK bytes with the same layout must read as well as a UTF-8 one.
    write_bytes(gbk, QByteArray("\xCE\xD2\xB5\xC4|\xCB\xC4\xC4\xEA\xBC\xB6|\xC9\xCF\xB2\xE1|L1|1|\xB4\xBA\r\n"));
    EXPECT_EQ(listed(read_lesson_file(gbk).lessons), QStringList{QStringLiteral("我的/四年级/上册/L1: 春")});
}

TEST(LessonFiles, AFileThatIsNoListIsRefusedNamingFileAndLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    write_bytes(path, QStringLiteral("我的|四年级|上册|L1|1|春\r\n只有|两段\r\n").toUtf8());
    const LessonFileRead read = read_lesson_file(path);
    EXPECT_TRUE(read.lessons.empty());
    EXPECT_TRUE(read.fault.contains(QStringLiteral("bad.txt"))) << read.fault.toStdString();
    EXPECT_TRUE(read.fault.contains(QStringLiteral("第 2 行"))) << read.fault.toStdString();
    // Binary content that is no text list is refused too.
    write_bytes(path, QByteArray("\x89PNG\r\n\x1A\n\0\0\0", 11));
    EXPECT_FALSE(read_lesson_file(path).fault.isEmpty());
}

TEST(LessonFiles, LessonNamesAreCleanedOrRefused)
{
    // Each case gives the input, the name kept and whether a message is expected: trimming spaces
    // is silent, while dropping slashes, bars, line breaks, tabs or control characters, or ending
    // up empty, comes with a message.
    const struct {
        const char16_t *given, *kept;
        bool message;
    } cases[] = {
        {u"第1课", u"第1课", false},
        {u"  古诗 ", u"古诗", false},
        {u"a/b\\c|d", u"abcd", true},
        {u"第一\n课\t\x01", u"第一课", true},
        {u"/\n", u"", true},
        {u"", u"", true},
    };
    for (const auto &c : cases) {
        const CleanedName cleaned = clean_lesson_name(QString::fromUtf16(c.given));
        EXPECT_EQ(cleaned.name, QString::fromUtf16(c.kept));
        EXPECT_EQ(!cleaned.message.isEmpty(), c.message) << cleaned.message.toStdString();
    }
    // Names are cut to 40 characters.
    EXPECT_EQ(clean_lesson_name(QString(50, u'字')).name.size(), 40);
    // clean_lesson_words removes the bar inside a word and drops blank entries.
    EXPECT_EQ(clean_lesson_words({QStringLiteral("春|天"), QStringLiteral(" "), QStringLiteral("夏天")}),
              (QStringList{QStringLiteral("春天"), QStringLiteral("夏天")}));
}

TEST(LessonFiles, CatalogFindsShippedAndOwnLessonsByNameOrKey)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("list.txt"));
    const QString own = dir.filePath(QStringLiteral("own.txt"));
    // Two shipped lessons share the name 课文3 in different semesters, which makes a lookup by that
    // name ambiguous.
    write_bytes(shipped, QStringLiteral("统编版|一年级|上册|课文3|1|天\r\n统编版|一年级|下册|课文3|1|地\r\n"
                                        "统编版|二年级|上册|识字1|1|人\r\n")
                             .toUtf8());
    ASSERT_EQ(write_lesson_file(own, {lesson(QStringLiteral("古诗"), {QStringLiteral("春晓")})}), QString());
    const LessonCatalog catalog = all_lessons(shipped, own);
    // Three shipped lessons and one own; the own lesson comes last and carries the own flag.
    ASSERT_EQ(catalog.lessons.size(), 4u);
    EXPECT_TRUE(catalog.lessons.back().own);
    // lesson_words accepts a name that is unique in the catalog or a full key.
    EXPECT_EQ(lesson_words(catalog.lessons, QStringLiteral("古诗")), QStringList{QStringLiteral("春晓")});
    EXPECT_EQ(lesson_words(catalog.lessons, QStringLiteral("识字1")), QStringList{QStringLiteral("人")});
    EXPECT_EQ(lesson_words(catalog.lessons, QStringLiteral("统编版/一年级/下册/课文3")), QStringList{QStringLiteral("地")});
    // Two shipped lessons share the name: both keys are offered.
    EXPECT_EQ(find_catalog_lesson(catalog.lessons, QStringLiteral("课文3")).closest,
              (QStringList{QStringLiteral("统编版/一年级/上册/课文3"), QStringLiteral("统编版/一年级/下册/课文3")}));
    // A name without a match returns no lesson but a list of close keys, the own lesson 古诗 first
    // for 古时.
    const LessonMatch miss = find_catalog_lesson(catalog.lessons, QStringLiteral("古时"));
    EXPECT_FALSE(miss.lesson.has_value());
    ASSERT_FALSE(miss.closest.isEmpty());
    EXPECT_EQ(miss.closest.first(), QStringLiteral("我的/四年级/上册/古诗"));
}
