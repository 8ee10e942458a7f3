/*
 * Tests the preview window's page-2 meaning lookups against a loopback fake dictionary, with
 * printing redirected into a PDF. The fixture wires a `PreviewSession` to a `PageOutput` and a
 * `Notifier` whose messages are collected, then opens a `PreviewWindow` for words 字1..字N with
 * lookups switched on. Each test steers the dictionary's answers, delays or failures, waits for
 * `meanings_pending()` or a visible change, and then checks page-2 pixels, the status summary, the
 * progress widgets, the requests the dictionary saw and the files that were output.
 */
#include "app/preview/meaning_status.h"
#include "app/common/notifier.h"
#include "app/preview/page_output.h"
#include "app/preview/picture_box.h"
#include "app/preview/preview_session.h"
#include "app/preview/preview_window.h"
#include "copybook/page_backgrounds.h"
#include "copybook/print_request.h"
#include "output/page_image.h"
#include "meaning/meaning_page.h"
#include "meaning/meaning_source.h"

#include "common/fake_dictionary.h"
#include "common/gbk.h"
#include "common/pdf_tools.h"
#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace hemo;
using namespace hemo::test;
using namespace std::chrono_literals;

namespace {

// Each entry under /proc/self/task is one thread of this process, so this count only works on
// Linux.
int thread_count()
{
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

// Returns at the first pixel darker than gray 100; both `bottom()` and `right()` are inclusive, so
// the full `QRect` is scanned.
bool has_ink(const QImage &page, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 100)
                return true;
    return false;
}

// The first sheet's page 2 as the preview paints it now, at 300 dpi.
QImage page2_picture(const PreviewWindow &window)
{
    // The last page of a sheet is taken as its page 2, the meanings page.
    return render_page(window.sheet_pages(0).back(), page_dpi);
}

// A preview whose meanings come from a loopback dictionary, with no cache, printing into a PDF.
class MeaningPreview : public ::testing::Test {
protected:
    // `cache_days` 0 makes every opened window ask the dictionary again, and the sink keeps every
    // notifier message so tests can require that none appeared.
    void SetUp() override
    {
        options_.service.base_url = dictionary_.base_url();
        options_.cache_days = 0;
        notifier_.set_sink([this](const QString &text) { messages_ << text; });
    }

    // `make_print_request` is dereferenced without a check, so the comma-joined GBK word list is
    // assumed to be accepted.
    std::unique_ptr<PreviewWindow> open(int word_count)
    {
        QStringList words;
        for (int i = 1; i <= word_count; ++i)
            words << QStringLiteral("字%1").arg(i);
        PrintRequest request = *make_print_request(codec::qstring_to_gbk(words.join(u',')));
        request.lookup_meanings = true;
        auto window = std::make_unique<PreviewWindow>(std::move(request), nullptr, &session_);
        // Without this, `close()` in a test would delete a window the `unique_ptr` still owns.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    // Triggers the toolbar action whose text matches; when none matches, a failure is recorded and
    // nothing happens.
    void click(PreviewWindow &window, const QString &caption)
    {
        for (QAction *action : window.findChild<QToolBar *>(QStringLiteral("工具条"))->actions())
            if (action->text() == caption)
                return action->trigger();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    QLabel *progress(PreviewWindow &window) { return window.findChild<QLabel *>(QStringLiteral("标签_查询进度")); }

    // Members are built in declaration order: `output_` needs `notifier_` and `folder_`, and
    // `session_` needs `output_` and `options_`, so this order must be kept.
    TemporaryUserFolders folders_;
    FakeDictionary dictionary_;
    MeaningOptions options_;
    QTemporaryDir folder_;
    Notifier notifier_;
    // Stands in for the print dialog: it points the printer at printed.pdf as a PDF and returns
    // true, so printing never waits for a user.
    PageOutput output_{notifier_, folder_.path(), [this](QPrinter &printer, QWidget *) {
                           printer.setOutputFormat(QPrinter::PdfFormat);
                           printer.setOutputFileName(folder_.filePath(QStringLiteral("printed.pdf")));
                           return true;
                       }};
    PreviewSession session_{0, &output_, &options_};
    QStringList messages_;
};

}  // namespace

TEST_F(MeaningPreview, PageTwoIsFilledInRowOrderAndFailuresAreCounted)
{
    // Only 字3 fails, which gives the single failure counted in the summary below.
    dictionary_.answer("字3", {"500 Internal Server Error", "", {}});
    const auto window = open(11);
    ASSERT_TRUE(wait_until([&] { return !window->meanings_pending(); }));
    const QImage page2 = page2_picture(*window);
    // Compared at 60 dpi, the preview's picture box shows the same page as the sheet's page 2.
    EXPECT_TRUE(render_page(window->findChild<PictureBox *>(QStringLiteral("图片框2"))->page(), 60) ==
                render_page(window->sheet_pages(0).back(), 60));
    EXPECT_TRUE(has_ink(page2, QRect(80, 80, 300, 40))) << "word 1 at the top left";
    EXPECT_TRUE(has_ink(page2, QRect(1796, 80, 300, 40))) << "word 11 at the top of the right half";
    // Two lines of text at the largest size the page may take.
    const int below_entry = 3 * meaning_largest_font_pixels * 14 / 10;
    // The rectangle spans the rest of the right half, from x 1796 down to y 2420.
    EXPECT_FALSE(has_ink(page2, QRect(1796, 80 + below_entry, 1640, 2340 - below_entry))) << "nothing below word 11";
    EXPECT_FALSE(progress(*window)->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(window->meaning_status()->summary(),
              QStringLiteral("1 个字词未查到释义：词典服务返回错误 500，已列出离线释义"));
    EXPECT_EQ(dictionary_.malformed_requests(), 0);
    // Eleven requests for eleven words: the failed word is not asked again on its own.
    EXPECT_EQ(dictionary_.requests().size(), 11u);

    click(*window, QStringLiteral("打印第二页"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("printed.pdf"))));
}

// A dictionary that accepts and never answers: page 2 holds every word's offline entry at once,
// on every sheet, while the progress goes on; printing and export take it as it stands and say
// how many entries are offline.
TEST_F(MeaningPreview, PageTwoShowsOfflineEntriesAtOnceAndOutputTakesThem)
{
    // The dictionary accepts every request but holds its answer for 30 s.
    dictionary_.delay_all(30s);
    options_.deadline_ms = 60'000;  // the lookups go on while the test looks
    // Twenty-five words make two sheets, since a sheet's page 2 holds 20 words (see the sheet test
    // below).
    const auto window = open(25);
    ASSERT_TRUE(wait_until([&] { return has_ink(page2_picture(*window), QRect(80, 80, 600, 120)); }))
        << "offline entries on page 2";
    EXPECT_TRUE(window->meanings_pending());
    EXPECT_TRUE(has_ink(render_page(window->sheet_pages(1).back(), page_dpi), QRect(80, 80, 600, 120)))
        << "and on the second sheet's";
    EXPECT_TRUE(progress(*window)->isVisible());
    // No lookup has finished yet, so the counter stands at 0 of 25.
    EXPECT_EQ(progress(*window)->text(), QStringLiteral("正在查询字词意思… 0/25"));
    const auto *bar = window->findChild<QProgressBar *>(QStringLiteral("进度条_查询字词意思"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), QStringLiteral("正在查询字词意思 0/25"));

    const QString note = QStringLiteral("词典尚未全部应答：第 2 页按现有内容输出，其中 25 条为离线释义");
    click(*window, QStringLiteral("打印第二页"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
    EXPECT_EQ(window->status_line()->currentMessage(), note);
    // Printing page 2 prints it for every sheet, one PDF page per sheet.
    EXPECT_EQ(read_pdf_facts(folder_.filePath(QStringLiteral("printed.pdf"))).pages, 2) << "both sheets' page 2";

    click(*window, QStringLiteral("导出PDF"));
    ASSERT_TRUE(wait_until([&] { return !window->exporting(); }));
    // The export reports through a queued call, so events must run before `messages_` holds its
    // report.
    QCoreApplication::processEvents();  // the export's queued report
    ASSERT_EQ(messages_.size(), 1);
    const QStringList lines = messages_[0].split(u'\n');
    ASSERT_EQ(lines.size(), 3) << messages_[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("导出成功！"));
    EXPECT_EQ(lines[2], note);
    // Export writes both pages of both sheets: 2 × 2 = 4.
    EXPECT_EQ(read_pdf_facts(lines[1]).pages, 4);
    EXPECT_TRUE(window->meanings_pending()) << "the lookups go on";
}

// The dictionary's answer takes its word's place on page 2 as soon as it comes; the other
// words keep their offline entries meanwhile.
TEST_F(MeaningPreview, EachAnswerReplacesItsOfflineEntryAsItComes)
{
    QImage all_offline;
    {
        // Listening and then closing leaves a loopback port that refuses connections, so every
        // lookup fails quickly.
        QTcpServer probe;  // a loopback port where nothing listens once it is closed
        probe.listen(QHostAddress::LocalHost);
        options_.service.base_url = "http://127.0.0.1:" + std::to_string(probe.serverPort());
        probe.close();
        // This window is destroyed when the block ends; only its picture with three offline
        // entries is kept.
        const auto offline = open(3);
        ASSERT_TRUE(wait_until([&] { return !offline->meanings_pending(); }));
        all_offline = page2_picture(*offline);
    }
    options_.service.base_url = dictionary_.base_url();
    // The dictionary is keyed by the word's UTF-8 form, made by passing it through GBK. 字1 has no
    // set answer, while 字2 and 字3 answer only after 30 s.
    for (const QString &word : {QStringLiteral("字2"), QStringLiteral("字3")})
        dictionary_.answer(codec::gbk_to_utf8(codec::qstring_to_gbk(word)), {"200 OK", data_block_page("zì", {"d"}), 30s});
    const auto window = open(3);
    // 1/3 means only 字1 has finished.
    ASSERT_TRUE(wait_until([&] { return progress(*window)->text() == QStringLiteral("正在查询字词意思… 1/3"); }));
    ASSERT_TRUE(wait_until([&] { return !(page2_picture(*window) == all_offline); })) << "字1's answer shows";
    EXPECT_TRUE(window->meanings_pending());
    // The area starts below 字1's entry at the smallest size, where the other two offline entries
    // must still be drawn.
    EXPECT_TRUE(has_ink(page2_picture(*window), QRect(80, 80 + 2 * 3 * meaning_smallest_font_pixels, 600, 400)))
        << "字2 and 字3 keep their offline entries";
}

// meaning_timeout is the wait for all the words, however many lookups that takes: one lookup at
// a time, the second word's answer, due after the wait, is not waited for.
TEST_F(MeaningPreview, TheTimeoutIsTheWaitForAllTheWords)
{
    // With one lookup at a time and a 3 s deadline for all the words, 字2's 6 s answer misses it.
    // 字2 and 字3 then both count as failed, and 字3 is never sent.
    options_.at_once = 1;
    options_.deadline_ms = 3000;
    dictionary_.answer(codec::gbk_to_utf8(codec::qstring_to_gbk(QStringLiteral("字2"))),
                       {"200 OK", data_block_page("zì", {"d"}), 6s});
    const auto window = open(3);
    ASSERT_TRUE(wait_until([&] { return !window->meanings_pending(); }));
    EXPECT_EQ(window->meaning_status()->summary(),
              QStringLiteral("2 个字词未查到释义：词典服务无应答（超时），已列出离线释义"));
    EXPECT_EQ(dictionary_.requests().size(), 2u) << "字3 was never asked";
}

// Every sheet's page 2 gets the meanings of its own words.
TEST_F(MeaningPreview, EverySheetsPageTwoHoldsItsWords)
{
    const auto window = open(25);
    ASSERT_TRUE(wait_until([&] { return !window->meanings_pending(); }));
    // Both sheets' words are looked up: 20 for the first sheet and 5 for the second.
    EXPECT_EQ(dictionary_.requests().size(), 25u) << "all words are looked up";
    ASSERT_EQ(window->sheet_count(), 2u);
    const QImage second = render_page(window->sheet_pages(1).back(), page_dpi);
    EXPECT_TRUE(has_ink(second, QRect(80, 80, 300, 40))) << "word 21 at the top left";
    EXPECT_FALSE(has_ink(second, QRect(1796, 80, 1640, 2340))) << "five words only: nothing on the right";
    EXPECT_TRUE(has_ink(page2_picture(*window), QRect(1796, 80, 300, 40))) << "word 11 on sheet 1";
    // Switches the picture box to the second sheet, which must then show that sheet's page 2.
    window->show_sheet(1);
    EXPECT_TRUE(render_page(window->findChild<PictureBox *>(QStringLiteral("图片框2"))->page(), 60) ==
                render_page(window->sheet_pages(1).back(), 60));
}

TEST_F(MeaningPreview, ProgressCountsTheFinishedLookups)
{
    // 字1 and 字2 answer at once and 字3 after 30 s, so the counter must stop at 2/3 while lookups
    // stay pending.
    for (int i = 1; i <= 3; ++i)
        dictionary_.answer(codec::gbk_to_utf8(codec::qstring_to_gbk(QStringLiteral("字%1").arg(i))),
                           {"200 OK", data_block_page("zì", {"d"}), i == 3 ? 30s : 0ms});
    const auto window = open(3);
    ASSERT_TRUE(wait_until([&] { return progress(*window)->text() == QStringLiteral("正在查询字词意思… 2/3"); }))
        << progress(*window)->text().toStdString();
    EXPECT_TRUE(window->meanings_pending());
}

TEST_F(MeaningPreview, ClosingWhileLookupsStallCancelsThemAndLeavesNoThread)
{
    // One whole opening first, so that threads Qt starts once for good are already there.
    {
        const auto warm_up = open(2);
        ASSERT_TRUE(wait_until([&] { return !warm_up->meanings_pending(); }));
    }
    QCoreApplication::processEvents();
    // The baseline is taken after the warm-up, so any thread above it afterwards belongs to a
    // window that was not cleaned up.
    const int before = thread_count();
    size_t asked = 0;
    {
        // A dictionary of its own, so that its threads end at the close of this block, before the
        // final count.
        auto stalled = std::make_unique<FakeDictionary>();
        stalled->delay_all(30s);
        options_.service.base_url = stalled->base_url();
        for (int round = 1; round <= 3; ++round) {
            auto window = open(20);
            // In round 1 the window closes before any request arrives; later rounds first wait
            // until all 20 requests of the round have reached the dictionary.
            if (round > 1) {  // closed at once in round 1, with requests waiting in the others
                ASSERT_TRUE(wait_until([&] { return stalled->requests().size() >= asked + 20; }));
            }
            QElapsedTimer closing;
            closing.start();
            window->close();
            // Destroying the window must cancel its pending requests and end its threads before
            // `reset()` returns.
            window.reset();  // cancels the requests and joins every thread
            std::printf("closed with lookups under way in %lld ms\n", static_cast<long long>(closing.elapsed()));
            QCoreApplication::processEvents();  // late reports find no window
            asked = stalled->requests().size();
        }
        // Three rounds of 20 words allow at most 60 requests; any more would mean a closed window
        // went on asking.
        EXPECT_LE(asked, 60u) << "no new lookup once a window went";  // a page's 20 words at once
    }  // the dictionary's own threads end with it
    // Thread ends can lag a little, so the count is polled until it drops back to the baseline.
    EXPECT_TRUE(wait_until([&] { return thread_count() == before; })) << thread_count() << " threads, " << before << " before";
}

// With the service failing, page 2 still helps: offline entries, the reason in the theme's
// readable colours, and a retry that asks for the failed words only.
TEST_F(MeaningPreview, FailuresGiveOfflineEntriesTheReasonAndARetry)
{
    struct Case {
        const char *name;
        bool down;
        std::chrono::milliseconds delay;
        const char *summary;
    };
    const Case cases[] = {
        {"down", true, 0ms, "3 个字词未查到释义：无法连接词典服务（连接被拒绝），已列出离线释义"},
        {"slow past the deadline", false, 30s, "3 个字词未查到释义：词典服务无应答（超时），已列出离线释义"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dictionary per case keeps delays set by one case out of the next.
        FakeDictionary slow;
        slow.delay_all(c.delay);
        QTcpServer probe;  // a loopback port where nothing listens once it is closed
        probe.listen(QHostAddress::LocalHost);
        const std::string closed = "http://127.0.0.1:" + std::to_string(probe.serverPort());
        probe.close();
        options_.service.base_url = c.down ? closed : slow.base_url();
        // A 500 ms deadline turns the 30 s delay into a timeout quickly.
        options_.deadline_ms = 500;
        const auto window = open(3);
        ASSERT_TRUE(wait_until([&] { return !window->meanings_pending(); }));
        EXPECT_EQ(window->meaning_status()->summary(), QString::fromUtf8(c.summary));
        EXPECT_TRUE(has_ink(page2_picture(*window), QRect(80, 80, 600, 120))) << "offline entries on page 2";
        const auto *retry = window->findChild<QPushButton *>(QStringLiteral("按钮_重新查询"));
        ASSERT_TRUE(retry);
        EXPECT_TRUE(retry->isVisible());
        const QStatusBar *line = window->status_line();
        // The status line keeps the application palette, so the reason is shown in the theme's own
        // colours.
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
        EXPECT_EQ(line->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }
}

TEST_F(MeaningPreview, RetryAsksOnlyTheFailedWordsAndRecomposesPageTwo)
{
    const std::string second = codec::gbk_to_utf8(codec::qstring_to_gbk(QStringLiteral("字2")));
    dictionary_.answer(second, {"500 Internal Server Error", "", {}});
    const auto window = open(3);
    ASSERT_TRUE(wait_until([&] { return !window->meanings_pending(); }));
    const QImage before = page2_picture(*window);
    EXPECT_EQ(dictionary_.requests().size(), 3u);

    // The same word now answers with data, so a retry can succeed.
    dictionary_.answer(second, {"200 OK", data_block_page("zì", {"d"}), {}});
    bool shown = false;
    // Connected before the click so that a quick `page2_shown` is not missed.
    QObject::connect(window.get(), &PreviewWindow::page2_shown, [&shown] { shown = true; });
    window->findChild<QPushButton *>(QStringLiteral("按钮_重新查询"))->click();
    ASSERT_TRUE(wait_until([&] { return shown; }));
    const std::vector<std::string> asked = dictionary_.words_asked();
    // Only the requests after the first three belong to the retry, and the only word among them is
    // 字2.
    EXPECT_EQ(std::vector<std::string>(asked.begin() + 3, asked.end()), std::vector<std::string>{second});
    // After a successful retry no failure is left: the summary is empty and the retry button is
    // hidden.
    EXPECT_TRUE(window->meaning_status()->summary().isEmpty());
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("按钮_重新查询"))->isVisible());
    EXPECT_FALSE(page2_picture(*window) == before);
    EXPECT_TRUE(render_page(window->findChild<PictureBox *>(QStringLiteral("图片框2"))->page(), 60) ==
                render_page(window->sheet_pages(0).back(), 60));
}
