// Figures of the print preview on a headless 1366 x 768 screen: the time from a click on the main
// window's 打印预览 to page 1 on the screen, the time of one zoom step with the pages painted
// anew and of one wheel notch, and the memory the open preview takes above the main window.
// Prints the figures; run it as it is (it sets up its own screen and folders, and uses the
// shipped word list beside the program).

#include "app/main_window/main_window.h"
#include "app/preview/picture_box.h"
#include "app/preview/preview_window.h"
#include "config/settings.h"
#include "copybook/fonts.h"
#include "copybook/print_request.h"
#include "support/text/codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory of this process, in MB.
double resident_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// A lesson's worth of words with tone marks, ü and many different characters.
const char *lesson_words = "绿树,旅行,女儿,春天,花朵,小溪,游戏,快乐,柳树,燕子,"
                           "秋天,落叶,邮局,蝴蝶,鱼儿,雨伞,学校,祖国,温暖,明亮";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    double open_ms = 0;       // opening to page 1 painted and shown
    double zoom_ms = 0;       // one zoom step, pages painted anew (median)
    double scroll_ms = 0;     // one wheel notch, the window repainted (median)
    double memory_mb = 0;     // resident memory above the main window, preview open
    double zoomed_mb = 0;     // the same after the zoom steps
    double kept_mb = 0;       // the painted pictures the boxes keep, at the opening size
    double deep_kept_mb = 0;  // the same, eight steps enlarged, after scrolling through the pages
};

double kept_pictures_mb(const QWidget &window)
{
    qint64 bytes = 0;
    for (const hemo::PictureBox *box : window.findChildren<hemo::PictureBox *>())
        bytes += box->cached_bytes();
    return bytes / 1048576.0;
}

Figures measure(hemo::MainWindow &main_window, bool lookup_meanings)
{
    Figures figures;
    const double before = resident_mb();
    main_window.findChild<QCheckBox *>(QStringLiteral("选择框_查询字词意思双面打印"))->setChecked(lookup_meanings);
    main_window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本"))
        ->setPlainText(QString::fromUtf8(lesson_words));
    QElapsedTimer clock;
    clock.start();
    main_window.start_print_preview();  // what the click on 打印预览 does
    hemo::PreviewWindow *window = main_window.preview_window();
    if (!window)
        return figures;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    bool shown = false;
    QObject::connect(window, &hemo::PreviewWindow::page1_shown, [&shown] { shown = true; });
    while (!shown && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->repaint();  // whatever is left to put on the screen
    figures.open_ms = clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    figures.memory_mb = resident_mb() - before;
    figures.kept_mb = kept_pictures_mb(*window);

    std::vector<double> steps;
    for (const int button : {5, 5, 4, 4, 4, 5, 5, 4}) {  // 放大 and 缩小 around the opening size
        clock.restart();
        window->run_toolbar_button(button);
        window->repaint();
        steps.push_back(clock.nsecsElapsed() / 1e6);
    }
    figures.zoom_ms = median(steps);
    steps.clear();
    for (int notch = 0; notch < 16; ++notch) {  // down the pages and back
        clock.restart();
        window->wheel_notch(notch < 8 ? -1 : 1);
        window->repaint();
        steps.push_back(clock.nsecsElapsed() / 1e6);
    }
    figures.scroll_ms = median(steps);
    figures.zoomed_mb = resident_mb() - before;
    for (int step = 0; step < 8; ++step)
        window->run_toolbar_button(5);
    for (int notch = 0; notch < 120; ++notch) {
        window->wheel_notch(-1);
        window->repaint();
    }
    figures.deep_kept_mb = kept_pictures_mb(*window);
    delete window;  // enables the main window again
    QCoreApplication::processEvents();
    return figures;
}

}  // namespace

int main(int argc, char **argv)
{
    // A screen of 1366 x 768 and folders of its own, on the headless platform.
    QTemporaryDir folders;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, folders.path().toUtf8());
    const QString screen = folders.filePath(QStringLiteral("screen.json"));
    QFile config(screen);
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1366, "height": 768,
                      "logicalDpi": 96, "logicalWidth": 1366, "logicalHeight": 768}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toUtf8());
    qputenv("HEMO_DICTIONARY_URL", "off");
    QApplication app(argc, argv);
    hemo::register_font_substitutions();

    hemo::Settings offline;
    offline.dictionary_base_url.clear();  // page 2 gets its offline entries at once
    hemo::MainWindow main_window(offline, QStringLiteral(HEMO_BIN_DIR "/data/字词表.txt"));
    main_window.show();
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 1000;) {
        if (!settle.isValid())
            settle.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::printf("print preview, headless %dx%d\n", 1366, 768);
    for (const bool meanings : {false, true}) {
        for (int round = 1; round <= 3; ++round) {
            const Figures f = measure(main_window, meanings);
            std::printf("%-14s round %d: page 1 shown %6.1f ms, zoom step %5.1f ms, wheel notch %5.1f ms, memory "
                        "%5.1f MB open, %5.1f MB after zooming; pictures kept %4.1f MB, %4.1f MB at 4.3x\n",
                        meanings ? "with page 2" : "page 1 only", round, f.open_ms, f.zoom_ms, f.scroll_ms,
                        f.memory_mb, f.zoomed_mb, f.kept_mb, f.deep_kept_mb);
        }
    }
    return 0;
}
