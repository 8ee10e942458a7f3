#include <QApplication>
#include <QLabel>
#include <QString>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("禾墨语文学习助手 v0.1"));
    window.setWindowTitle(QStringLiteral("禾墨语文学习助手 v0.1"));
    window.resize(828, 621);
    window.show();
    return application.exec();
}
