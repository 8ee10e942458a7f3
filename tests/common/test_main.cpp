#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

// Every test runs headless: the offscreen platform needs no display, and widgets, fonts and
// painting behave as they do on a desktop.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
