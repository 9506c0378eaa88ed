// Test main: a QApplication (headless under QT_QPA_PLATFORM=offscreen) for
// every test program, so that window tests and database tests share one.
#include "platform/ui/FontesDosImpressos.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each test process guards its own single instance.
    app.setApplicationName(QStringLiteral("morvaline-teste-%1").arg(QCoreApplication::applicationPid()));
    // Pages are measured with the program's own faces, as the program does.
    QString erro;
    if (!fontes::carrega(&erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
