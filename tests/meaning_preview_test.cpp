#include "app/notifier.h"
#include "app/page_output.h"
#include "app/picture_box.h"
#include "app/preview_session.h"
#include "app/preview_window.h"
#include "copybook/page_backgrounds.h"
#include "copybook/print_request.h"
#include "meaning/meaning_source.h"

#include "common/fake_dictionary.h"
#include "common/gbk.h"
#include "common/wait_until.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace hemo;
using namespace hemo::test;
using namespace std::chrono_literals;

namespace {

int thread_count()
{
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

bool has_ink(const QImage &page, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 100)
                return true;
    return false;
}

// A preview whose meanings come from a loopback dictionary, with no cache, printing into a PDF.
class MeaningPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        options_.service.base_url = dictionary_.base_url();
        options_.cache_days = 0;
        notifier_.set_sink([this](const QString &text) { messages_ << text; });
    }

    std::unique_ptr<PreviewWindow> open(int word_count)
    {
        QStringList words;
        for (int i = 1; i <= word_count; ++i)
            words << QStringLiteral("字%1").arg(i);
        PrintRequest request = *make_print_request(codec::qstring_to_gbk(words.join(u',')));
        request.lookup_meanings = true;
        auto window = std::make_unique<PreviewWindow>(std::move(request), nullptr, &session_);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    void click(PreviewWindow &window, const QString &caption)
    {
        for (QAction *action : window.findChild<QToolBar *>(QStringLiteral("工具条"))->actions())
            if (action->text() == caption)
                return action->trigger();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    QLabel *progress(PreviewWindow &window) { return window.findChild<QLabel *>(QStringLiteral("标签_查询进度")); }

    FakeDictionary dictionary_;
    MeaningOptions options_;
    QTemporaryDir folder_;
    Notifier notifier_;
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
    dictionary_.answer("字3", {"500 Internal Server Error", "", {}});
    const auto window = open(11);
    ASSERT_TRUE(wait_until([&] { return !window->composing() && !window->meanings_pending(); }));
    const QImage page2 = window->page2_picture();
    EXPECT_TRUE(window->findChild<PictureBox *>(QStringLiteral("图片框2"))->picture() == page2);
    EXPECT_TRUE(has_ink(page2, QRect(80, 80, 300, 40))) << "word 1 at the top left";
    EXPECT_TRUE(has_ink(page2, QRect(1796, 80, 300, 40))) << "word 11 at the top of the right half";
    EXPECT_FALSE(has_ink(page2, QRect(1796, 80 + 3 * 40, 1640, 2340 - 3 * 40))) << "nothing below word 11";
    EXPECT_FALSE(progress(*window)->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(window->findChild<QStatusBar *>(QStringLiteral("状态栏"))->currentMessage(),
              QStringLiteral("1 个字词未查到释义"));
    EXPECT_EQ(dictionary_.malformed_requests(), 0);
    EXPECT_EQ(dictionary_.requests().size(), 11u);

    click(*window, QStringLiteral("打印第二页"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("printed.pdf"))));
}

TEST_F(MeaningPreview, PageOneDoesNotWaitAndPageTwoOutputDoes)
{
    dictionary_.delay_all(30s);
    const auto window = open(20);
    ASSERT_TRUE(wait_until([&] { return !window->composing(); }));
    EXPECT_TRUE(window->meanings_pending());
    EXPECT_TRUE(window->findChild<PictureBox *>(QStringLiteral("图片框2"))->picture() == meaning_page_background());
    EXPECT_TRUE(progress(*window)->isVisible());
    EXPECT_EQ(progress(*window)->text(), QStringLiteral("正在查询字词意思… 0/20"));

    for (const QString &caption : {QStringLiteral("打印第二页"), QStringLiteral("打印两页"), QStringLiteral("导出PDF")}) {
        messages_.clear();
        click(*window, caption);
        EXPECT_EQ(messages_, QStringList{QStringLiteral("页面尚未生成完毕，请稍候再试。")}) << caption.toStdString();
    }
    messages_.clear();
    click(*window, QStringLiteral("打印第一页"));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(MeaningPreview, ProgressCountsTheFinishedLookups)
{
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
        ASSERT_TRUE(wait_until([&] { return !warm_up->composing() && !warm_up->meanings_pending(); }));
    }
    QCoreApplication::processEvents();
    const int before = thread_count();
    size_t asked = 0;
    {
        auto stalled = std::make_unique<FakeDictionary>();
        stalled->delay_all(30s);
        options_.service.base_url = stalled->base_url();
        for (int round = 1; round <= 3; ++round) {
            auto window = open(20);
            if (round > 1) {  // closed at once in round 1, with requests waiting in the others
                ASSERT_TRUE(wait_until([&] { return stalled->requests().size() >= asked + 10; }));
            }
            QElapsedTimer closing;
            closing.start();
            window->close();
            window.reset();  // cancels the requests and joins every thread
            std::printf("closed with lookups under way in %lld ms\n", static_cast<long long>(closing.elapsed()));
            QCoreApplication::processEvents();  // late reports find no window
            asked = stalled->requests().size();
        }
        EXPECT_LE(asked, 30u) << "no new lookup once a window went";
    }  // the dictionary's own threads end with it
    EXPECT_TRUE(wait_until([&] { return thread_count() == before; })) << thread_count() << " threads, " << before << " before";
}
