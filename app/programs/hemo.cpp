// The desktop program: the main window over the word list opened last, else the shipped one.

#include "app/main_window/main_window.h"
#include "app/main_window/word_list_source.h"
#include "config/folders.h"
#include "copybook/fonts.h"
#include "config/settings.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// For the start-up benchmark (HEMO_EXIT_AFTER_FIRST_PAINT=1): prints "shown" once the main window
// has painted itself for the first time, and ends the program.
class FirstPaintReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Lets the desktop match the window to its installed entry (and icon), also on Wayland.
    application.setDesktopFileName(QStringLiteral("org.hemo.Hemo"));
    // The windows speak Chinese whatever the desktop's language, so the standard dialogs do too.
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qt_texts);
    hemo::register_font_substitutions();
    hemo::use_chinese_interface_fallbacks();
    const QString directory = hemo::run_directory();
    const hemo::Settings settings = hemo::load_settings(hemo::settings_folder(directory));

    hemo::MainWindow window(settings, hemo::start_word_list(hemo::word_list_path(directory)));
    // Closing the main window ends the program, even while a message box is still open.
    application.setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &hemo::MainWindow::closed, &application, &QApplication::quit);
    if (qEnvironmentVariableIntValue("HEMO_EXIT_AFTER_FIRST_PAINT") == 1)
        window.installEventFilter(new FirstPaintReport(&window));
    window.show();
    return application.exec();
}
