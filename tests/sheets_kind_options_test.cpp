// hemo-sheets' sheet kinds and tracing options: what the command line accepts, what it refuses
// with the allowed values named, and the pages each kind adds to the PDF.

#include "cli/sheets_options.h"
#include "common/pdf_tools.h"
#include "common/sheets_process.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// Appends the words after the given arguments, so every parse has something to print and the
// case's own options come first.
QStringList with_words(QStringList arguments)
{
    return arguments << QStringLiteral("--words") << QStringLiteral("春天");
}

}  // namespace

// Each case gives the expected kind, tracing copies, hollow and count-cells; no tracing option and
// "all" both give -1.
TEST(SheetsKindOptions, KindsByNameOrAliasAndTheTracingOptions)
{
    struct Case {
        QStringList arguments;
        SheetKind kind;
        int tracing_copies;
        bool hollow, count_cells;
    };
    // A kind is taken by its Chinese name, by an English alias (capitalised or not, as "Dictation"
    // shows), in the "--kind=" form, or through the "--strokes" shortcut.
    const QList<Case> cases = {
        {{}, SheetKind::trace, -1, false, false},
        {{QStringLiteral("--kind"), QStringLiteral("看拼音写词语")},
         SheetKind::pinyin_quiz,
         -1,
         false,
         false},
        {{QStringLiteral("--kind=pinyin-quiz")}, SheetKind::pinyin_quiz, -1, false, false},
        {{QStringLiteral("--kind"), QStringLiteral("听写纸"), QStringLiteral("--count-cells")},
         SheetKind::dictation_paper,
         -1,
         false,
         true},
        {{QStringLiteral("--kind"), QStringLiteral("Dictation")},
         SheetKind::dictation_paper,
         -1,
         false,
         false},
        {{QStringLiteral("--kind"), QStringLiteral("描红"), QStringLiteral("--tracing-copies"),
          QStringLiteral("3"), QStringLiteral("--hollow")},
         SheetKind::trace,
         3,
         true,
         false},
        {{QStringLiteral("--tracing-copies=0")}, SheetKind::trace, 0, false, false},
        {{QStringLiteral("--kind"), QStringLiteral("笔顺")}, SheetKind::strokes, -1, false, false},
        {{QStringLiteral("--strokes")}, SheetKind::strokes, -1, false, false},
        {{QStringLiteral("--tracing-copies"), QStringLiteral("all")}, SheetKind::trace, -1, false, false},
    };
    for (const Case &c : cases) {
        const ParsedSheetsOptions parsed = parse_sheets_options(with_words(c.arguments));
        // ASSERT stops at the first refused case, so the dereferences below never reach empty
        // options; the message carries both the arguments and the parser's error.
        ASSERT_TRUE(parsed.options) << c.arguments.join(QLatin1Char(' ')).toStdString()
                                    << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->sheet.kind, c.kind);
        EXPECT_EQ(parsed.options->sheet.tracing_copies, c.tracing_copies);
        EXPECT_EQ(parsed.options->sheet.hollow, c.hollow);
        EXPECT_EQ(parsed.options->sheet.count_cells, c.count_cells);
    }
}

TEST(SheetsKindOptions, WrongValuesNameWhatIsAllowed)
{
    struct Case {
        QStringList arguments;
        QStringList error_names;
    };
    // An unknown kind must name at least one value for each of the four kinds. Tracing copies take
    // 0 to 11 or "all", so both 12 and -1 are refused.
    const QList<Case> cases = {
        {{QStringLiteral("--kind"), QStringLiteral("copybook")},
         {QStringLiteral("描红"), QStringLiteral("pinyin-quiz"), QStringLiteral("听写纸"),
          QStringLiteral("strokes")}},
        {{QStringLiteral("--kind")}, {QStringLiteral("--kind needs a value")}},
        {{QStringLiteral("--tracing-copies"), QStringLiteral("12")},
         {QStringLiteral("0 to 11"), QStringLiteral("all")}},
        {{QStringLiteral("--tracing-copies"), QStringLiteral("-1")}, {QStringLiteral("0 to 11")}},
    };
    for (const Case &c : cases) {
        // The words go first here, so a bare "--kind" is the last argument and has to be reported
        // as needing a value.
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("春天"));
        arguments.prepend(QStringLiteral("--words"));
        const ParsedSheetsOptions parsed = parse_sheets_options(arguments);
        EXPECT_FALSE(parsed.options) << c.arguments.join(QLatin1Char(' ')).toStdString();
        for (const QString &name : c.error_names)
            EXPECT_TRUE(parsed.error.contains(name)) << parsed.error.toStdString();
    }
    // Each of these options must also appear in the usage text.
    for (const char *option : {"--kind", "--tracing-copies", "--hollow", "--count-cells"})
        EXPECT_TRUE(sheets_usage().contains(QLatin1String(option))) << option;
}

// 25 words fill two sheets. Trace gives 2 pages, and the quiz and dictation kinds give 4, the
// extra two being their answer keys.
TEST(SheetsKindOptions, QuizAndDictationSheetsAddTheirAnswerKeys)
{
    struct Case {
        const char *kind;
        QStringList more;
        int pages;  // for 25 words: two sheets
    };
    const QList<Case> cases = {
        {"trace", {}, 2},
        {"trace", {QStringLiteral("--hollow"), QStringLiteral("--raster")}, 2},
        {"pinyin-quiz", {}, 4},
        {"dictation", {QStringLiteral("--count-cells"), QStringLiteral("--raster")}, 4}};
    // HOME and the XDG folders point inside a temporary directory, so anything the runs keep there
    // lands away from the tester's own folders.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each variable gets a subfolder named after it, for example HOME becomes home/HOME; the
    // subfolders are not created here.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
    QStringList words;
    for (int i = 0; i < 25; ++i)
        words << QStringLiteral("春天");
    for (const Case &c : cases) {
        // Each kind writes a PDF named after it; the two "trace" cases share one file, and the
        // second run overwrites the first.
        const QString pdf = home.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(c.kind)));
        const test::SheetsProcess tool = test::run_hemo_sheets(
            QStringList{QStringLiteral("--kind"), QLatin1String(c.kind), QStringLiteral("--words"),
                        words.join(QLatin1Char(',')), QStringLiteral("--pdf"), pdf} +
                c.more,
            environment);
        EXPECT_EQ(tool.exit_code, 0) << c.kind << tool.errors.toStdString();
        // The page count is read from the file the run wrote; a run that failed shows up in the
        // exit-code check above.
        EXPECT_EQ(test::read_pdf_facts(pdf).pages, c.pages) << c.kind;
    }
}
