/*
 * Checks the default remittance path and the creation of its folder, both expected inside the
 * temporary folder each test sets up first.
 */
#include "billing/CaminhoDeRemessa.h"
#include "support/PastaTemporaria.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(CaminhoPadraoRemessa, NamedAfterTheDayInTheRemittanceFolder)
{
    PastaTemporaria pasta;
    const QDate dia(2026, 3, 15);
    EXPECT_EQ(billing::CaminhoPadraoRemessa(3, dia), pasta.arquivo(QStringLiteral("Remessa/260315.rem")));
    // Same date, other order: 260315 above is year, month, day; here day 15 and month 03 come
    // before a closing 01.
    EXPECT_EQ(billing::CaminhoPadraoRemessa(9, dia), pasta.arquivo(QStringLiteral("Remessa/CBR150301.rem")));
}

TEST(CaminhoPadraoRemessa, TheFolderIsCreatedOrTheFailureReported)
{
    PastaTemporaria pasta;
    QString erro;
    ASSERT_TRUE(billing::criaPastaDeRemessa(&erro));
    EXPECT_TRUE(QDir(pasta.arquivo(QStringLiteral("Remessa"))).exists());

    pasta.escreve(QStringLiteral("arquivo"), "x");
    // The parent is the regular file just written, so no directory can be made beneath it.
    qputenv("MORVALINE_PASTA_REMESSA", "arquivo/Remessa");
    EXPECT_FALSE(billing::criaPastaDeRemessa(&erro));
    // The variable is process-wide; left set, it would reach later tests.
    qunsetenv("MORVALINE_PASTA_REMESSA");
    EXPECT_TRUE(erro.contains(QStringLiteral("arquivo/Remessa"))) << erro.toStdString();
}
