/*
 * Drives a PreviewWindow through its toolbar, keys and message boxes, and checks what lands on
 * disk and what the user is told. Each test gets a fresh temporary run directory. The fixture
 * collects every Notifier message and gives each window a PreviewSession that holds a PageOutput.
 * That output exports under the run directory's "pdf" folder, and its print dialog is replaced by
 * a lambda that sends Qt's PDF printer to printed.pdf. open() must come before click() or
 * export_with(), which both reach through preview_. Results are judged by the page and image
 * counts that read_pdf_facts reports.
 */
#include "app/preview/page_output.h"
#include "app/preview/preview_session.h"
#include "app/preview/preview_window.h"
#include "common/pdf_tools.h"
#include "common/wait_until.h"
#include "copybook/print_request.h"
#include "support/text/codec.h"
#include "copybook/fonts.h"

#include <QAbstractButton>
#include <QTest>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QSettings>
#include <QStatusBar>
#include "config/folders.h"
#include "common/user_folders.h"

#include <gtest/gtest.h>

using namespace hemo;
using test::wait_until;

namespace {

// Stands in for the desktop's file manager.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // One entry per file URL handed to QDesktopServices while this object is the registered
    // handler, in order of arrival.
    QList<QUrl> urls;
public slots:
    // Must stay a slot: setUrlHandler is given the name "record" and invokes it by that name.
    void record(const QUrl &url) { urls << url; }
};

// A preview over a run directory of its own, printing through Qt's PDF printer instead of a
// person at the print dialog, with every message recorded.
class PreviewOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_font_substitutions();
        // Sends notifications into messages_ instead of a message box; tests that need the real
        // box set an empty sink.
        notifier_.set_sink([this](const QString &text) { messages_ << text; });
    }

    void open(const char *words, bool lookup_meanings)
    {
        // The words arrive as UTF-8 literals and are converted to GBK before make_print_request
        // sees them.
        PrintRequest request = *make_print_request(codec::utf8_to_gbk(words));
        request.lookup_meanings = lookup_meanings;
        // The new window is built before the old one is destroyed, so a test can open again
        // without closing first.
        preview_ = std::make_unique<PreviewWindow>(std::move(request), nullptr, &session_);
        // Page 2's meanings come after page 1; output waits for them.
        ASSERT_TRUE(wait_until([this] { return !preview_->meanings_pending(); }));
    }

    // Opens a preview of `count` words (字1, 字2, ...).
    void open_words(int count, bool lookup_meanings)
    {
        QStringList words;
        for (int i = 1; i <= count; ++i)
            words << QStringLiteral("字%1").arg(i);
        // For count 3 this passes "字1,字2,字3".
        open(words.join(u',').toUtf8().constData(), lookup_meanings);
    }

    // Clicks an export button and waits for the background export to end.
    void export_with(const QString &caption)
    {
        // The click returns once the export has started in the background, so exporting() is
        // polled until it ends.
        click(caption);
        ASSERT_TRUE(wait_until([this] { return !preview_->exporting(); }));
        QCoreApplication::processEvents();  // the result's queued report
    }

    void click(const QString &caption)
    {
        // Finds the toolbar by object name and the action by exact caption.
        for (QAction *action : preview_->findChild<QToolBar *>(QStringLiteral("工具条"))->actions())
            if (action->text() == caption)
                return action->trigger();
        // Non-fatal: the test goes on, and its later checks on the missing result fail too.
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    // Every print overwrites this one file, so a check can read a file left by an earlier print.
    QString printed_pdf() const { return QDir(run_directory_.path()).filePath(QStringLiteral("printed.pdf")); }

    // Declared first because members initialise in declaration order, and output_ builds its paths
    // from this directory.
    QTemporaryDir run_directory_;
    // Must come before output_, whose initialiser takes it.
    Notifier notifier_;
    // Read by the dialog lambda at each print; true makes the dialog report a cancel.
    bool cancel_dialog_ = false;
    // The lambda stands in for the print dialog: it sets PDF output to printed_pdf() and its
    // return value decides whether printing goes ahead.
    PageOutput output_{notifier_, QDir(run_directory_.path()).filePath(QStringLiteral("pdf")), [this](QPrinter &printer, QWidget *) {
                           printer.setOutputFormat(QPrinter::PdfFormat);
                           printer.setOutputFileName(printed_pdf());
                           return !cancel_dialog_;
                       }};
    PreviewSession session_{0, &output_};
    // Declared after session_ and output_, so each window is destroyed before the objects it was
    // given.
    std::unique_ptr<PreviewWindow> preview_;
    QStringList messages_;
};

}  // namespace

TEST_F(PreviewOutput, PrintBothPagesIsOneJobOfOneOrTwoPages)
{
    // With meanings there is a page 2, so printing both pages makes one PDF of 2 pages.
    open("春天,夏天", true);
    click(QStringLiteral("打印两页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 2);

    // Without meanings only page 1 exists, so the two-page button yields 1 page.
    open("春天,夏天", false);
    click(QStringLiteral("打印两页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 1);
    click(QStringLiteral("打印第一页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 1);
    // Successful prints send no message.
    EXPECT_TRUE(messages_.isEmpty());
}

// A printer that cannot start (here: a PDF file in a folder that does not exist) is reported
// on the status line.
TEST_F(PreviewOutput, APrintThatCannotStartSaysSoOnTheStatusLine)
{
    // The export folder is empty because only printing is exercised.
    PageOutput failing{notifier_, QString(), [this](QPrinter &printer, QWidget *) {
                           printer.setOutputFormat(QPrinter::PdfFormat);
                           printer.setOutputFileName(
                               QDir(run_directory_.path()).filePath(QStringLiteral("missing/folder/printed.pdf")));
                           return true;
                       }};
    // The session is read when the window opens, so the swap comes before open().
    session_.output = &failing;
    open("春天", false);
    click(QStringLiteral("打印第一页"));
    EXPECT_EQ(preview_->status_line()->currentMessage(), QStringLiteral("打印失败：无法开始打印作业。"));
    // Restored because failing is destroyed when the test returns, while session_ lives on.
    session_.output = &output_;
}

TEST_F(PreviewOutput, ACancelledPrintDialogPrintsNothing)
{
    open("春天", true);
    // Set after open(), since only the dialog lambda reads it, at click time.
    cancel_dialog_ = true;
    click(QStringLiteral("打印两页"));
    EXPECT_FALSE(QFile::exists(printed_pdf()));
}

TEST_F(PreviewOutput, ExportWritesTheNamedPdfBesideTheProgram)
{
    open("春天,夏天,秋天", true);
    export_with(QStringLiteral("导出PDF"));
    const QString path = QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天夏天.pdf"));
    // No dictionary here: page 2 holds offline entries, and the message says how many.
    EXPECT_EQ(messages_, QStringList{QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(path) +
                                     QStringLiteral("\n第 2 页有 3 条离线释义")});
    EXPECT_EQ(test::read_pdf_facts(path).pages, 2);
    EXPECT_TRUE(preview_->status_line()->currentMessage().isEmpty()) << "the progress is gone";

    // The same words again: a second file beside the first, numbered as file managers do.
    open("春天,夏天,秋天", false);
    export_with(QStringLiteral("导出PDF"));
    const QString second = QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天夏天 (2).pdf"));
    EXPECT_EQ(messages_.last(), QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(second));
    EXPECT_EQ(test::read_pdf_facts(path).pages, 2) << "the first export is kept";
    const test::PdfFacts single = test::read_pdf_facts(second);
    EXPECT_EQ(single.pages, 1);
    // One embedded picture at 3508x2480, the size of a landscape A4 page at 300 dpi.
    EXPECT_EQ(single.images, QStringList{QStringLiteral("3508x2480 jpeg")});
    // A third export, without reopening, takes the next free number, (3).
    export_with(QStringLiteral("导出PDF"));
    EXPECT_TRUE(QFile::exists(QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天夏天 (3).pdf"))));
}

TEST_F(PreviewOutput, AFailedExportSaysWhyAndNeverSucceeds)
{
    // A plain file at the export folder's path, so the folder cannot be made.
    QFile blocker(QDir(run_directory_.path()).filePath(QStringLiteral("pdf")));  // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open("春天", false);
    export_with(QStringLiteral("导出PDF"));
    // Exactly one message: no success is reported before or after the failure.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("导出PDF失败"))) << messages_[0].toStdString();
}

TEST_F(PreviewOutput, TheExportMessageOpensTheFolder)
{
    UrlRecorder opened;
    // File URLs go to opened.record instead of a real file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "record");
    notifier_.set_sink({});  // the real box
    open("春天", false);
    export_with(QStringLiteral("导出PDF"));
    QMessageBox *box = nullptr;
    // Keeps the last visible message box among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible())
            box = found;
    ASSERT_NE(box, nullptr);
    const QString path = QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天.pdf"));
    EXPECT_EQ(box->text(), QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(path));
    QAbstractButton *open_folder = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("打开文件夹"))
            open_folder = button;
    ASSERT_NE(open_folder, nullptr);
    open_folder->click();
    // Unset before the assertions, so a failing ASSERT cannot leave the handler in place for later
    // tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    // The folder holding the file is opened, not the file itself.
    EXPECT_EQ(opened.urls[0].toLocalFile(), QFileInfo(path).absolutePath());
}

// No program to open folders with (no xdg-open, no file manager): the click says so.
TEST_F(PreviewOutput, OpeningTheFolderWithoutAFileManagerSaysSo)
{
    // An opener that returns false stands for a desktop with no program to open folders.
    output_.set_folder_opener([](const QString &) { return false; });
    notifier_.set_sink({});  // the real box
    open("春天", false);
    export_with(QStringLiteral("导出PDF"));
    // Matches by text prefix, because the success box and the failure box are both visible at
    // once.
    const auto visible_box = [](const QString &starts) -> QMessageBox * {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible() && box->text().startsWith(starts))
                return box;
        return nullptr;
    };
    QMessageBox *box = visible_box(QStringLiteral("导出成功！"));
    ASSERT_NE(box, nullptr);
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("打开文件夹"))
            button->click();
    QMessageBox *told = visible_box(QStringLiteral("无法打开文件夹"));
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->windowTitle(), QStringLiteral("信息："));
    EXPECT_TRUE(told->text().endsWith(QDir::toNativeSeparators(QDir(run_directory_.path()).filePath(QStringLiteral("pdf")))))
        << told->text().toStdString();
    // Deleted so no visible box is left for later searches of the top-level widgets.
    delete told;
}

// Every sheet is printed and exported: 45 words make 3 sheets.
TEST_F(PreviewOutput, PrintAndExportTakeEverySheet)
{
    struct Case {
        bool lookup_meanings;
        const char *button;
        int pages;
    };
    // 45 words make 3 sheets; with meanings each sheet has two pages, so both pages print 6 and
    // either single page prints 3.
    const Case cases[] = {
        {true, "打印两页", 6}, {true, "打印第一页", 3}, {true, "打印第二页", 3}, {false, "打印第一页", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        open_words(45, c.lookup_meanings);
        // Removed so a print that writes nothing fails the count instead of reading the previous
        // case's file.
        QFile::remove(printed_pdf());
        click(QString::fromUtf8(c.button));
        EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, c.pages);
    }
    open_words(45, true);
    QStringList progress;
    // Progress messages are collected as they appear, because the status line is cleared once the
    // export ends.
    QObject::connect(preview_->status_line(), &QStatusBar::messageChanged,
                     [&progress](const QString &message) { progress << message; });
    export_with(QStringLiteral("导出PDF"));
    // Progress counts pages across all sheets: 3 sheets of 2 pages give 6.
    EXPECT_TRUE(progress.contains(QStringLiteral("正在导出PDF：第 1/6 页"))) << progress.join(u'|').toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("正在导出PDF：第 6/6 页"))) << progress.join(u'|').toStdString();
    const QString path = QDir(run_directory_.path()).filePath(QStringLiteral("pdf/字1字2字3.pdf"));
    const test::PdfFacts exported = test::read_pdf_facts(path);
    EXPECT_EQ(exported.pages, 6);
    EXPECT_EQ(exported.images.size(), 6);
    // Page 2 lists offline entries for all 45 words.
    EXPECT_TRUE(messages_.contains(QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(path) +
                                   QStringLiteral("\n第 2 页有 45 条离线释义")))
        << messages_.join(u'\n').toStdString();
}

TEST_F(PreviewOutput, ShortcutsPrintAndExport)
{
    open("春天,夏天", true);
    // Shortcuts reach the window only when it is active and shown.
    QApplication::setActiveWindow(preview_.get());
    preview_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview_.get()));
    QTest::keyClick(preview_.get(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P prints before keyClick returns, so the file is read at once.
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 2) << "Ctrl+P prints every page";
    QTest::keyClick(preview_.get(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S only starts the export; it is still running right after the key.
    EXPECT_TRUE(preview_->exporting());
    ASSERT_TRUE(wait_until([this] { return !preview_->exporting(); }));
    EXPECT_EQ(test::read_pdf_facts(QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天夏天.pdf"))).pages, 2);
}

// 另存为… offers the default name in the folder saved into last, which the state file keeps.
TEST_F(PreviewOutput, SaveAsOffersTheDefaultNameAndRemembersTheFolder)
{
    test::TemporaryUserFolders folders;
    QTemporaryDir elsewhere;
    QStringList offered;
    QString answer = elsewhere.filePath(QStringLiteral("我的字帖"));
    output_.set_save_dialog([&](QWidget *, const QString &suggested) {
        offered << suggested;
        return answer;
    });
    open("旅行,春天", false);
    export_with(QStringLiteral("另存为…"));
    const QString pdf_folder = QDir(run_directory_.path()).filePath(QStringLiteral("pdf"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0], QDir(pdf_folder).filePath(QStringLiteral("旅行春天.pdf")));
    // ".pdf" is added to a chosen name that lacks it.
    const QString saved = elsewhere.filePath(QStringLiteral("我的字帖.pdf"));
    EXPECT_EQ(test::read_pdf_facts(saved).pages, 1);
    EXPECT_EQ(messages_.last(), QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(saved));
    EXPECT_EQ(QSettings(remembered_state_file(), QSettings::IniFormat).value(QStringLiteral("preview/save_folder")),
              QFileInfo(saved).absolutePath());

    // Next time the dialog opens there; cancelled, nothing is written.
    answer.clear();
    messages_.clear();
    // Plain click instead of export_with, since no export should start.
    click(QStringLiteral("另存为…"));
    ASSERT_EQ(offered.size(), 2);
    // The same default name, now in the folder saved into last.
    EXPECT_EQ(offered[1], elsewhere.filePath(QStringLiteral("旅行春天.pdf")));
    EXPECT_FALSE(preview_->exporting());
    EXPECT_TRUE(messages_.isEmpty());
}

// Closing the window while it exports stops the export and leaves no file behind.
TEST_F(PreviewOutput, ClosingWhileExportingStopsCleanly)
{
    open_words(60, false);
    click(QStringLiteral("导出PDF"));
    // Checked straight after the click, before any events run.
    EXPECT_TRUE(preview_->exporting());
    preview_.reset();
    // Delivers anything still queued; no report should arrive from the stopped export.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(QDir(run_directory_.path()).filePath(QStringLiteral("pdf/字1字2字3.pdf"))));
    EXPECT_TRUE(messages_.isEmpty());
}

#include "preview_output_test.moc"
