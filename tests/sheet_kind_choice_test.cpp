// The main window's 字帖类型 choice and its options: they reach the preview's pages and come back
// on the next start from the state file.

#include "app/main_window/main_window.h"
#include "common/user_folders.h"
#include "common/wait_until.h"
#include "config/settings.h"
#include "copybook/sheet_pages.h"
#include "output/page_image.h"
#include "support/text/codec.h"
#include "wordlist/word_list_loader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;

namespace {

// The word list the window opens at start; the folder comes from the HEMO_FIXTURES_DIR definition.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");

// Each test opens its own window with open(). Members are destroyed in reverse order, so window_
// goes before folders_ and the window is gone while its state folder still exists.
class SheetKindChoice : public ::testing::Test {
protected:
    void open()
    {
        Settings settings;
        // A local address in place of the default dictionary service, so opening the window makes
        // no outside lookups.
        settings.dictionary_base_url = "http://127.0.0.1:9";
        settings.meaning_cache_days = 0;
        window_ = std::make_unique<MainWindow>(settings, small_list);
        window_->show();
        // The sheet options are checked only after the word list has loaded. An ASSERT failure
        // here ends only open(), not the calling test.
        ASSERT_TRUE(test::wait_until([this] { return !window_->word_list_loader().is_running(); }));
    }

    // A missing widget is reported with its object name and yields nullptr; callers that go on to
    // use it check first, as the first test does.
    template <typename T> T *child(const char16_t *name) const
    {
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }

    test::TemporaryUserFolders folders_;  // first: the window's state file lives in it
    std::unique_ptr<MainWindow> window_;
};

}  // namespace

TEST_F(SheetKindChoice, ListsTheKindsWithTracingFirst)
{
    open();
    auto *kinds = child<QComboBox>(u"组合框_字帖类型");
    ASSERT_NE(kinds, nullptr);
    QStringList names;
    for (int i = 0; i < kinds->count(); ++i)
        names << kinds->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("描红"), QStringLiteral("看拼音写词语"),
                                  QStringLiteral("听写纸"), QStringLiteral("笔顺")}));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("描红"));
    // The copies box shows "全部" for its default value.
    EXPECT_EQ(child<QSpinBox>(u"数值框_描红个数")->text(), QStringLiteral("全部"));
    EXPECT_FALSE(child<QCheckBox>(u"选择框_空心字")->isChecked());
    // The word-length option is enabled only for 听写纸, which the window does not start on.
    EXPECT_FALSE(child<QCheckBox>(u"选择框_显示字数")->isEnabled()) << "only for dictation paper";
}

TEST_F(SheetKindChoice, TheChoiceReachesThePreviewAndIsRemembered)
{
    open();
    child<QComboBox>(u"组合框_字帖类型")->setCurrentText(QStringLiteral("听写纸"));
    child<QCheckBox>(u"选择框_显示字数")->setChecked(true);
    // Unchecked so that no meanings page is added; the expected request below is built with false
    // in the same place.
    child<QCheckBox>(u"选择框_查询字词意思双面打印")->setChecked(false);
    // The comma splits the text into two words, 春天 and 绿树, as the expected request spells out.
    child<QPlainTextEdit>(u"编辑框_预打印文本")->setPlainText(QStringLiteral("春天,绿树"));
    // The toolbar's first action opens the preview; the assertion below depends on it.
    child<QToolBar>(u"工具条1")->actions()[0]->trigger();

    PreviewWindow *preview = window_->preview_window();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->request().options.kind, SheetKind::dictation_paper);
    // Words go to the sheet code in GBK, so the expected request converts them the same way.
    SheetRequest same{{codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("绿树")}, {}, false};
    same.options.kind = SheetKind::dictation_paper;
    same.options.count_cells = true;
    const std::vector<PagePainting> expected = sheet_vector_pages(same);
    const std::vector<PagePainting> shown = preview->sheet_pages(0);
    // Two pages, the sheet and its answer key, which is why the key's picture box must be visible.
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(shown.size(), 2u);
    // Rendered images are compared, not the paintings, so only what would be printed has to match.
    EXPECT_TRUE(render_page(shown[0], 60) == render_page(expected[0], 60));
    EXPECT_TRUE(render_page(shown[1], 60) == render_page(expected[1], 60));
    auto *key_box = preview->findChild<QWidget *>(QStringLiteral("图片框_答案"));
    ASSERT_NE(key_box, nullptr);
    EXPECT_TRUE(key_box->isVisible());
    preview->close();
    // The main window clears its preview only some time after close(), so the test waits for it.
    ASSERT_TRUE(test::wait_until([this] { return window_->preview_window() == nullptr; }));

    // The new window reads the state file written by the old one, in the same temporary folders.
    window_.reset();
    open();
    EXPECT_EQ(child<QComboBox>(u"组合框_字帖类型")->currentText(), QStringLiteral("听写纸"));
    EXPECT_TRUE(child<QCheckBox>(u"选择框_显示字数")->isChecked());
}

TEST_F(SheetKindChoice, TracingCopiesAndHollowReachThePreview)
{
    open();
    child<QSpinBox>(u"数值框_描红个数")->setValue(2);
    child<QCheckBox>(u"选择框_空心字")->setChecked(true);
    child<QCheckBox>(u"选择框_查询字词意思双面打印")->setChecked(false);
    child<QPlainTextEdit>(u"编辑框_预打印文本")->setPlainText(QStringLiteral("春天"));
    child<QToolBar>(u"工具条1")->actions()[0]->trigger();

    PreviewWindow *preview = window_->preview_window();
    ASSERT_NE(preview, nullptr);
    SheetRequest same{{codec::utf8_to_gbk("春天")}, {}, false};
    same.options.tracing_copies = 2;
    same.options.hollow = true;
    const std::vector<PagePainting> shown = preview->sheet_pages(0);
    ASSERT_EQ(shown.size(), 1u) << "tracing has no answer key";
    EXPECT_TRUE(render_page(shown[0], 60) == render_page(sheet_vector_pages(same)[0], 60));
    preview->close();
    ASSERT_TRUE(test::wait_until([this] { return window_->preview_window() == nullptr; }));
}
