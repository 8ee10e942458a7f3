// hemo-sheets and lessons, run as a user runs them: words found in a teacher's message and in a
// screenshot, an own lesson saved and listed, and its words printed as pinyin, as sheets and
// as dictation audio by name; an unknown name names the closest ones.

#include "common/sheets_process.h"
#include "common/user_folders.h"
#include "common/word_list_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

class LessonsCommandLine : public ::testing::Test {
protected:
    // Runs hemo-sheets as a separate process with this process's environment and returns its exit
    // code, standard output and standard error, so each test sees the program exactly as a user's
    // command line does.
    test::SheetsProcess run(const QStringList &arguments)
    {
        return test::run_hemo_sheets(arguments, QProcessEnvironment::systemEnvironment());
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        // Writes the given bytes under dir_ and returns the path; empty bytes give an empty file,
        // which FindsTheWordsOfAScreenshot relies on.
        const QString path = dir_.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // The user folders the program runs against; SavesListsAndUsesAnOwnLesson looks under
    // folders_.data() for the file a saved lesson is written to.
    test::TemporaryUserFolders folders_;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(LessonsCommandLine, FindsTheWordsOfAMessageWithTheirPinyin)
{
    // The message mixes a colon, 、, ，, a line break and numbered items; the expected output keeps
    // the words in the order they appear, one per line with a tab before the pinyin, and leaves
    // out the item numbers.
    const QString message = file(QStringLiteral("message.txt"),
                                 QStringLiteral("周五听写：春晓、眠、闻啼鸟，处处\n1. 蜻蜓 2. 池塘\n").toUtf8());
    const test::SheetsProcess found = run({QStringLiteral("--find-words"), message});
    EXPECT_EQ(found.exit_code, 0) << found.errors.toStdString();
    EXPECT_EQ(found.output.toStdString(), "周五听写\tzhōu wǔ tīng xiě\n春晓\tchūn xiǎo\n眠\tmián\n"
                                          "闻啼鸟\twén tí niǎo\n处处\tchù chù\n蜻蜓\tqīng tíng\n池塘\tchí táng\n");
}

TEST_F(LessonsCommandLine, FindsTheWordsOfAScreenshot)
{
    // Draws three words in the hei face at size 32 on white, so the words come from an image
    // rather than from text.
    const QImage picture =
        test::word_list_picture({QStringLiteral("池塘"), QStringLiteral("荷叶"), QStringLiteral("燕子")},
                                test::hei_face(), 32, Qt::white);
    const QString path = dir_.filePath(QStringLiteral("list.png"));
    ASSERT_TRUE(picture.save(path));
    const test::SheetsProcess found = run({QStringLiteral("--find-words"), path});
    EXPECT_EQ(found.exit_code, 0) << found.errors.toStdString();
    // Only the first line is pinned exactly; for 燕子 the test asks only that it is found and
    // followed by a tab.
    EXPECT_TRUE(found.output.startsWith(QStringLiteral("池塘\tchí táng\n"))) << found.output.toStdString();
    EXPECT_TRUE(found.output.contains(QStringLiteral("燕子\t"))) << found.output.toStdString();
    // An empty file reads as empty text: exit code 0 and no output at all.
    const test::SheetsProcess empty = run({QStringLiteral("--find-words"), file(QStringLiteral("empty.png"), {})});
    EXPECT_EQ(empty.exit_code, 0);  // an empty file is an empty text: no words
    EXPECT_EQ(empty.output, QString());
    static const char broken_bytes[] = "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR broken";
    // The -1 leaves out the zero that ends the string literal; the zeros inside are kept because
    // the length is given explicitly. The bytes do not form a readable image, so the run must fail
    // with exit code 1 and an error message.
    const QByteArray broken(broken_bytes, sizeof broken_bytes - 1);
    const test::SheetsProcess bad = run({QStringLiteral("--find-words"), file(QStringLiteral("bad.png"), broken)});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_FALSE(bad.errors.isEmpty());
}

TEST_F(LessonsCommandLine, SavesListsAndUsesAnOwnLesson)
{
    // The words are separated by 、, a space and a comma in one argument, and the grade and
    // semester decide where the lesson is listed.
    const test::SheetsProcess saved = run({QStringLiteral("--save-lesson"), QStringLiteral("第1课 古诗"),
                                           QStringLiteral("--words"), QStringLiteral("春晓、眠 啼鸟,处处"),
                                           QStringLiteral("--grade"), QStringLiteral("4"), QStringLiteral("--semester"),
                                           QStringLiteral("上")});
    ASSERT_EQ(saved.exit_code, 0) << saved.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folders_.data() + QStringLiteral("/hemo/我的字词.txt")));
    const test::SheetsProcess listed = run({QStringLiteral("--lessons")});
    EXPECT_EQ(listed.exit_code, 0);
    // The leading line break makes this match a whole line of the listing, not only the end of
    // one.
    EXPECT_TRUE(listed.output.contains(QStringLiteral("\n我的/四年级/上册/第1课 古诗\t4\n"))) << listed.output.toStdString();
    // The built-in lessons come first in the listing, ahead of the user's own.
    EXPECT_TRUE(listed.output.startsWith(QStringLiteral("统编版/一年级/上册/")));
    // A saved lesson can be named by its bare name here and by its full path under 我的 in the next
    // run.
    const test::SheetsProcess pinyin =
        run({QStringLiteral("--lesson"), QStringLiteral("第1课 古诗"), QStringLiteral("--print-pinyin")});
    EXPECT_EQ(pinyin.exit_code, 0) << pinyin.errors.toStdString();
    EXPECT_EQ(pinyin.output.toStdString(), "春晓\tchūn xiǎo\n眠\tmián\n啼鸟\ttí niǎo\n处处\tchù chù\n");
    const QString pdf = dir_.filePath(QStringLiteral("lesson.pdf"));
    const test::SheetsProcess sheets = run({QStringLiteral("--lesson"), QStringLiteral("我的/四年级/上册/第1课 古诗"),
                                            QStringLiteral("--kind"), QStringLiteral("dictation"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(sheets.exit_code, 0) << sheets.errors.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(LessonsCommandLine, AnUnknownLessonNamesTheClosestOnes)
{
    // Saved without --grade or --semester, the lesson is listed under 一年级/上册, as the expected
    // error text shows.
    run({QStringLiteral("--save-lesson"), QStringLiteral("古诗两首"), QStringLiteral("--words"), QStringLiteral("春晓")});
    const test::SheetsProcess unknown =
        run({QStringLiteral("--lesson"), QStringLiteral("古诗二首"), QStringLiteral("--print-pinyin")});
    // 古诗二首 differs from the saved 古诗两首 by one character; the lookup fails with exit code 1, and
    // the error names the saved lesson by its full path.
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("我的/一年级/上册/古诗两首"))) << unknown.errors.toStdString();
}

TEST_F(LessonsCommandLine, BadLessonArgumentsAreUsageErrors)
{
    // Each case must end with exit code 2, unlike the exit code 1 of a run that fails: a grade of
    // 7, the semester 中, --words with --lesson, --grade without --save-lesson, and --lessons
    // together with --find-words.
    const QList<QStringList> cases = {
        {QStringLiteral("--save-lesson"), QStringLiteral("a"), QStringLiteral("--words"), QStringLiteral("春"),
         QStringLiteral("--grade"), QStringLiteral("7")},
        {QStringLiteral("--save-lesson"), QStringLiteral("a"), QStringLiteral("--words"), QStringLiteral("春"),
         QStringLiteral("--semester"), QStringLiteral("中")},
        {QStringLiteral("--lesson"), QStringLiteral("a"), QStringLiteral("--words"), QStringLiteral("春")},
        {QStringLiteral("--grade"), QStringLiteral("3"), QStringLiteral("--words"), QStringLiteral("春")},
        {QStringLiteral("--lessons"), QStringLiteral("--find-words"), QStringLiteral("x")},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(run(arguments).exit_code, 2);
    }
    // A lesson name of a slash and a line break gets past argument checking but is refused when
    // saving: exit code 1, with 课名 in the error.
    const test::SheetsProcess slash = run({QStringLiteral("--save-lesson"), QStringLiteral("/\n"),
                                           QStringLiteral("--words"), QStringLiteral("春")});
    EXPECT_EQ(slash.exit_code, 1);
    EXPECT_TRUE(slash.errors.contains(QStringLiteral("课名"))) << slash.errors.toStdString();
}
