#include "support/PastaTemporaria.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// "morvaline-db demo PATH --edicao N" takes every edition code the program
// has, the generic one (0) included, and refuses what is not a code.
TEST(Ferramenta, DemoTakesEveryEditionCodeAndRefusesOtherValues)
{
    const struct {
        const char* edicao;
        int saida;
    } casos[] = {
        {"0", 0},
        {"-1", 2},
        {"tres", 2},
        {"", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicao);
        PastaTemporaria pasta;
        QProcess ferramenta;
        ferramenta.start(QStringLiteral(MORVALINE_DB_TOOL), {QStringLiteral("demo"), pasta.arquivo(QStringLiteral("demo.fdb")),
                                                              QStringLiteral("--edicao"), QString::fromLatin1(c.edicao)});
        ASSERT_TRUE(ferramenta.waitForFinished(120000));
        EXPECT_EQ(ferramenta.exitCode(), c.saida) << ferramenta.readAllStandardError().toStdString();
        if (c.saida == 0) {
            // The program started in that folder finds the demo database.
            QFile caminho(pasta.arquivo(QStringLiteral("caminho.txt")));
            ASSERT_TRUE(caminho.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(caminho.readLine()).trimmed(),
                      QFileInfo(pasta.arquivo(QStringLiteral("demo.fdb"))).absoluteFilePath());
        }
    }
}
