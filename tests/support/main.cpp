// Test main: a QApplication (headless under QT_QPA_PLATFORM=offscreen) for
// every test program, so that window tests and database tests share one.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each test process guards its own single instance.
    app.setApplicationName(QStringLiteral("morvaline-teste-%1").arg(QCoreApplication::applicationPid()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
