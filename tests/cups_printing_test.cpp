// Printing through a real print system: a private CUPS scheduler whose cups-pdf queue writes
// every job as a PDF, which is then read as a user holding the paper would: pages, paper, text,
// and where the grid lines fall.

#include "app/common/notifier.h"
#include "app/preview/page_output.h"
#include "app/preview/preview_session.h"
#include "app/preview/preview_window.h"
#include "common/wait_until.h"
#include "copybook/print_request.h"
#include "common/offline_sheets.h"
#include "common/pdf_tools.h"
#include "common/private_cups.h"
#include "common/sheets_process.h"
#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "meaning/meaning_source.h"
#include "output/page_printer.h"
#include "support/text/codec.h"

#include <QDir>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

using namespace hemo;
using test::PrivateCups;

namespace {

// Two sheets: 20 words and 5.
const QStringList words = {
    QStringLiteral("春天"), QStringLiteral("夏天"), QStringLiteral("秋天"), QStringLiteral("冬天"), QStringLiteral("太阳"),
    QStringLiteral("月亮"), QStringLiteral("星星"), QStringLiteral("森林"), QStringLiteral("河流"), QStringLiteral("朋友"),
    QStringLiteral("老师"), QStringLiteral("学习"), QStringLiteral("快乐"), QStringLiteral("我们"), QStringLiteral("祖国"),
    QStringLiteral("山水"), QStringLiteral("花朵"), QStringLiteral("小鸟"), QStringLiteral("大海"), QStringLiteral("白云"),
    QStringLiteral("田野"), QStringLiteral("风雨"), QStringLiteral("雪花"), QStringLiteral("草地"), QStringLiteral("树叶")};

const QString every_entry_offline = QStringLiteral("第 2 页有 25 条离线释义");

// The sheets as hemo-sheets --meanings --offline makes them of these words.
std::vector<SheetRequest> sheets_with_meanings()
{
    return test::sheets_with_offline_meanings(words);
}

// The preview of every word, page 2 from the program's own data, printed with its 打印两页
// button; the print dialog is answered by choosing `queue`. What the status line says after it:
// how many of page 2's entries are offline ones, here every one.
QString print_from_preview(const QString &queue, Notifier &notifier)
{
    PageOutput output(notifier, QString(), [queue](QPrinter &printer, QWidget *) {
        printer.setPrinterName(queue);
        return true;
    });
    MeaningOptions offline;
    offline.offline = true;
    PreviewSession session{0, &output, &offline};
    PrintRequest request = *make_print_request(codec::qstring_to_gbk(words.join(u',')));
    request.lookup_meanings = true;
    PreviewWindow preview(std::move(request), nullptr, &session);
    if (!test::wait_until([&] { return !preview.meanings_pending(); }))
        return QStringLiteral("page 2 never came");
    preview.run_toolbar_button(2);
    return preview.status_line()->currentMessage();
}

// Centres of the lines that cross most of the picture, along x (vertical lines) or y.
std::vector<int> line_centres(const QImage &picture, Qt::Orientation lines)
{
    const bool vertical = lines == Qt::Vertical;
    const int length = vertical ? picture.width() : picture.height();
    const int across = vertical ? picture.height() : picture.width();
    std::vector<int> centres;
    int run_start = -1;
    for (int i = 0; i <= length; ++i) {
        int dark = 0;
        for (int j = 0; i < length && j < across; j += 2)
            dark += qGray(vertical ? picture.pixel(i, j) : picture.pixel(j, i)) < 160;
        const bool line = i < length && dark * 2 > across * 2 / 5;
        if (line && run_start < 0)
            run_start = i;
        if (!line && run_start >= 0) {
            centres.push_back((run_start + i - 1) / 2);
            run_start = -1;
        }
    }
    return centres;
}

// How far the printed lines are from ours at most; a large number when their counts differ.
int largest_offset(const std::vector<int> &ours, const std::vector<int> &printed)
{
    if (ours.size() != printed.size() || ours.empty())
        return 1 << 20;
    int largest = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        largest = std::max(largest, std::abs(ours[i] - printed[i]));
    return largest;
}

// Where the printer puts the page: our page's line at `c` lands at offset + scale * c.
struct Placement {
    qreal left = 0, top = 0, scale = 1;
};

std::vector<int> placed(const std::vector<int> &centres, qreal offset, qreal scale)
{
    std::vector<int> moved;
    for (int c : centres)
        moved.push_back(qRound(offset + scale * c));
    return moved;
}

int grid_offset(const QImage &ours, const QImage &printed, const Placement &placement)
{
    return std::max(largest_offset(placed(line_centres(ours, Qt::Vertical), placement.left, placement.scale),
                                   line_centres(printed, Qt::Vertical)),
                    largest_offset(placed(line_centres(ours, Qt::Horizontal), placement.top, placement.scale),
                                   line_centres(printed, Qt::Horizontal)));
}

// The printable area of the queue's A4 landscape sheet, in pixels at 300 dpi, as the printer
// reports it to the program; the page fills it from the top-left with its proportions kept.
Placement placement_on(const QString &queue)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    prepare_printer(printer);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const qreal pixels_per_point = 300.0 / 72;
    const qreal scale = std::min(area.width() * pixels_per_point / page_width, area.height() * pixels_per_point / page_height);
    return {area.left() * pixels_per_point, area.top() * pixels_per_point, scale};
}

QString page_text(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    return test::run_tool(QStringLiteral("pdftotext"),
                          {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
}

// The printed PDF holds the two sheets, each page 1 then page 2, on A4 in either orientation
// (a printer may turn landscape pages onto portrait paper), the words as text, and page 1's
// grid where ours is.
void expect_printed_sheets(const QString &pdf, const std::vector<SheetRequest> &sheets, const QString &queue)
{
    const test::PdfFacts facts = test::read_pdf_facts(pdf);
    EXPECT_EQ(facts.pages, 4);
    EXPECT_TRUE(facts.page_size.startsWith(QStringLiteral("595 x 842")) ||
                facts.page_size.startsWith(QStringLiteral("842 x 595")))
        << facts.page_size.toStdString();
    EXPECT_TRUE(facts.images.isEmpty()) << "pages printed as pictures: " << facts.images.join(u',').toStdString();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int sheet_page1 = i < 20 ? 1 : 3;
        EXPECT_TRUE(page_text(pdf, sheet_page1).contains(words[i])) << words[i].toStdString() << " on page 1";
        EXPECT_TRUE(page_text(pdf, sheet_page1 + 1).contains(words[i])) << words[i].toStdString() << " on page 2";
    }

    QTemporaryDir rendered;
    test::run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                QStringLiteral("-png"), pdf, rendered.filePath(QStringLiteral("page"))});
    const QStringList pngs = QDir(rendered.path()).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(pngs.size(), 1);
    QImage printed(rendered.filePath(pngs[0]));
    const QImage ours = compose_sheet_pages(sheets[0])[0];
    const Placement placement = placement_on(queue);
    int offset = grid_offset(ours, printed, placement);
    if (printed.height() > printed.width()) {
        // Turned onto portrait paper: whichever way turns it back.
        offset = std::min(grid_offset(ours, printed.transformed(QTransform().rotate(90)), placement),
                          grid_offset(ours, printed.transformed(QTransform().rotate(-90)), placement));
    }
    ::testing::Test::RecordProperty("grid_offset", offset);
    EXPECT_LE(offset, 2) << "page 1's grid lines are off by " << offset << " px";
}

class CupsPrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        register_font_substitutions();
        if (!PrivateCups::unavailable().isEmpty())
            return;
        cups_ = std::make_unique<PrivateCups>();
        start_failure_ = cups_->start();
        if (start_failure_.isEmpty()) {
            queue_ = cups_->add_pdf_queue(true);
            if (queue_.isEmpty())
                start_failure_ = QStringLiteral("lpadmin could not add the queue") + cups_->log_tail();
        }
    }
    static void TearDownTestSuite() { cups_.reset(); }

    void SetUp() override
    {
        if (const QString why = PrivateCups::unavailable(); !why.isEmpty())
            GTEST_SKIP() << "no private print system: " << why.toStdString();
        ASSERT_TRUE(start_failure_.isEmpty()) << start_failure_.toStdString();
    }

    // The PDF the queue printed of the job just handed over, once every job has ended.
    QString printed_by(const QString &queue)
    {
        if (!cups_->wait_for_jobs(++jobs_)) {
            ADD_FAILURE() << "jobs did not end" << cups_->log_tail().toStdString();
            return {};
        }
        const QStringList pdfs = cups_->printed_pdfs(queue);
        if (pdfs.size() != ++printed_[queue]) {
            ADD_FAILURE() << pdfs.size() << " PDFs printed, not " << printed_[queue] << cups_->log_tail().toStdString();
            return {};
        }
        return pdfs.last();
    }

    static std::unique_ptr<PrivateCups> cups_;
    static QString start_failure_;
    static QString queue_;
    static int jobs_;                         // handed to the scheduler
    static std::map<QString, int> printed_;   // by each queue
};

std::unique_ptr<PrivateCups> CupsPrinting::cups_;
QString CupsPrinting::start_failure_;
QString CupsPrinting::queue_;
int CupsPrinting::jobs_ = 0;
std::map<QString, int> CupsPrinting::printed_;

}  // namespace

TEST_F(CupsPrinting, ThePreviewPrintsEverySheetAsVectorPages)
{
    const std::vector<SheetRequest> sheets = sheets_with_meanings();
    Notifier notifier;
    QStringList messages;
    notifier.set_sink([&](const QString &text) { messages << text; });
    EXPECT_EQ(print_from_preview(queue_, notifier), every_entry_offline);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const QString pdf = printed_by(queue_);
    ASSERT_FALSE(pdf.isEmpty());
    expect_printed_sheets(pdf, sheets, queue_);
    // What went to the printer: vector pages are small, where pictures took megabytes.
    const std::optional<qint64> sent = cups_->job_size(jobs_);
    ASSERT_TRUE(sent);
    EXPECT_LE(*sent / 4, 300 * 1024) << "bytes sent for 4 pages: " << *sent;
}

TEST_F(CupsPrinting, HemoSheetsPrintsToTheNamedQueue)
{
    for (const QString &queue : {queue_, QStringLiteral("default")}) {
        const test::SheetsProcess run = test::run_hemo_sheets(
            {QStringLiteral("--words"), words.join(u','), QStringLiteral("--meanings"), QStringLiteral("--offline"),
             QStringLiteral("--print"), queue});
        EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
        const QString pdf = printed_by(queue_);
        ASSERT_FALSE(pdf.isEmpty());
        expect_printed_sheets(pdf, sheets_with_meanings(), queue_);
    }
}

// A PostScript printer (CUPS's own conversion, Ghostscript) gets the page's lines and letters;
// nothing on it makes the converter turn the page into a picture.
TEST_F(CupsPrinting, APostScriptPrinterGetsLinesAndLettersNotPictures)
{
    const QString postscript = cups_->add_pdf_queue(false, PrivateCups::PostScriptBy::ghostscript);
    ASSERT_FALSE(postscript.isEmpty());
    Notifier notifier;
    EXPECT_EQ(print_from_preview(postscript, notifier), every_entry_offline);
    const QString pdf = printed_by(postscript);
    ASSERT_FALSE(pdf.isEmpty());
    const test::PdfFacts facts = test::read_pdf_facts(pdf);
    EXPECT_EQ(facts.pages, 4);
    EXPECT_TRUE(facts.images.isEmpty()) << "pages printed as pictures: " << facts.images.join(u',').toStdString();
}

TEST_F(CupsPrinting, AQueueThatCannotPrintIsNamedWithTheQueuesThereAre)
{
    const QString other = cups_->add_pdf_queue();
    ASSERT_FALSE(other.isEmpty());
    struct Case {
        const char *why;
        QString wanted;
        QStringList before, after;  // CUPS commands that put the queue in its state, and back
        QString says;
    };
    const std::vector<Case> cases = {
        {"missing", QStringLiteral("no-such-queue"), {}, {}, QStringLiteral("“no-such-queue”不存在")},
        {"disabled", other, {QStringLiteral("cupsdisable")}, {QStringLiteral("cupsenable")}, QStringLiteral("已停用")},
        {"rejecting", other, {QStringLiteral("cupsreject")}, {QStringLiteral("cupsaccept")}, QStringLiteral("不接受打印作业")},
    };
    for (const Case &c : cases) {
        for (const QString &command : c.before)
            ASSERT_TRUE(test::cups_tool(command, {other}));
        const test::SheetsProcess run =
            test::run_hemo_sheets({QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--print"), c.wanted});
        EXPECT_EQ(run.exit_code, 1) << c.why;
        EXPECT_TRUE(run.errors.contains(c.says)) << c.why << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(queue_) && run.errors.contains(other)) << c.why << ": " << run.errors.toStdString();
        for (const QString &command : c.after)
            ASSERT_TRUE(test::cups_tool(command, {other}));
    }
    EXPECT_TRUE(cups_->printed_pdfs(other).isEmpty());
}

TEST_F(CupsPrinting, AJobThePrintSystemRefusesSaysWhy)
{
    const QString refusing = cups_->add_pdf_queue();
    ASSERT_FALSE(refusing.isEmpty());
    ASSERT_TRUE(test::cups_tool(QStringLiteral("cupsreject"), {refusing}));
    Notifier notifier;
    QStringList messages;
    notifier.set_sink([&](const QString &text) { messages << text; });
    const QString failure = print_from_preview(refusing, notifier);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("打印失败：打印系统拒绝了打印作业"))) << failure.toStdString();
    EXPECT_EQ(messages, QStringList{failure});
}
