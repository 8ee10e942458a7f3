#include "app/page_output.h"
#include "app/preview_session.h"
#include "app/preview_window.h"
#include "common/pdf_tools.h"
#include "common/wait_until.h"
#include "copybook/print_request.h"
#include "support/text/codec.h"
#include "copybook/fonts.h"

#include <QAbstractButton>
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

#include <gtest/gtest.h>

using namespace hemo;
using test::wait_until;

namespace {

// Stands in for the desktop's file manager.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void record(const QUrl &url) { urls << url; }
};

// A preview over a run directory of its own, printing through Qt's PDF printer instead of a
// person at the print dialog, with every message recorded.
class PreviewOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_font_substitutions();
        notifier_.set_sink([this](const QString &text) { messages_ << text; });
    }

    void open(const char *words, bool lookup_meanings)
    {
        PrintRequest request = *make_print_request(codec::utf8_to_gbk(words));
        request.lookup_meanings = lookup_meanings;
        preview_ = std::make_unique<PreviewWindow>(std::move(request), nullptr, &session_);
        // Page 2 is composed beside page 1 and may come after it; output waits for both.
        ASSERT_TRUE(wait_until([this] { return !preview_->composing() && !preview_->meanings_pending(); }));
    }

    void click(const QString &caption)
    {
        for (QAction *action : preview_->findChild<QToolBar *>(QStringLiteral("工具条"))->actions())
            if (action->text() == caption)
                return action->trigger();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    QString printed_pdf() const { return QDir(run_directory_.path()).filePath(QStringLiteral("printed.pdf")); }

    QTemporaryDir run_directory_;
    Notifier notifier_;
    bool cancel_dialog_ = false;
    PageOutput output_{notifier_, QDir(run_directory_.path()).filePath(QStringLiteral("pdf")), [this](QPrinter &printer, QWidget *) {
                           printer.setOutputFormat(QPrinter::PdfFormat);
                           printer.setOutputFileName(printed_pdf());
                           return !cancel_dialog_;
                       }};
    PreviewSession session_{0, &output_};
    std::unique_ptr<PreviewWindow> preview_;
    QStringList messages_;
};

}  // namespace

TEST_F(PreviewOutput, PrintBothPagesIsOneJobOfOneOrTwoPages)
{
    open("春天,夏天", true);
    click(QStringLiteral("打印两页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 2);

    open("春天,夏天", false);
    click(QStringLiteral("打印两页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 1);
    click(QStringLiteral("打印第一页"));
    EXPECT_EQ(test::read_pdf_facts(printed_pdf()).pages, 1);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PreviewOutput, ACancelledPrintDialogPrintsNothing)
{
    open("春天", true);
    cancel_dialog_ = true;
    click(QStringLiteral("打印两页"));
    EXPECT_FALSE(QFile::exists(printed_pdf()));
}

TEST_F(PreviewOutput, ExportWritesTheNamedPdfBesideTheProgram)
{
    open("春天,夏天,秋天", true);
    click(QStringLiteral("导出PDF"));
    const QString path = QDir(run_directory_.path()).filePath(QStringLiteral("pdf/春天夏天.pdf"));
    EXPECT_EQ(messages_, QStringList{QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(path)});
    EXPECT_EQ(test::read_pdf_facts(path).pages, 2);

    open("春天,夏天,秋天", false);
    click(QStringLiteral("导出PDF"));
    const test::PdfFacts single = test::read_pdf_facts(path);
    EXPECT_EQ(single.pages, 1);
    EXPECT_EQ(single.images, QStringList{QStringLiteral("3508x2480 jpeg")});
}

TEST_F(PreviewOutput, AFailedExportSaysWhyAndNeverSucceeds)
{
    QFile blocker(QDir(run_directory_.path()).filePath(QStringLiteral("pdf")));  // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open("春天", false);
    click(QStringLiteral("导出PDF"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("导出PDF失败"))) << messages_[0].toStdString();
}

TEST_F(PreviewOutput, TheExportMessageOpensTheFolder)
{
    UrlRecorder opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "record");
    notifier_.set_sink({});  // the real box
    open("春天", false);
    click(QStringLiteral("导出PDF"));
    QMessageBox *box = nullptr;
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
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), QFileInfo(path).absolutePath());
}

#include "preview_output_test.moc"
