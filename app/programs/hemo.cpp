// The desktop program: the main window over the word list opened last, else the shipped one.

#include "app/main_window/main_window.h"
#include "app/main_window/word_list_source.h"
#include "config/folders.h"
#include "copybook/fonts.h"
#include "config/settings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    window.show();
    return application.exec();
}
