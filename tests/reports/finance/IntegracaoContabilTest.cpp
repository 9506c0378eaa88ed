/*
 * Checks the accounting report from database rows to printed lines, then the dialog that drives
 * it. The printing tests send a filter through the search, the sum by level and a 66x80 job, and
 * compare lines of page 1. Two more tests press the dialog's buttons while messages and print jobs
 * are recorded, and the last one breaks a table to see how the search fails. The expected sums
 * come from the titles seeded in SetUp, so changing one row moves several of them.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/IntegracaoContabil.h"
#include "reports/finance/Registro.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>

using financeiro::FiltroDaIntegracao;

// Payments of March 2012 in infant education, the first fundamental years, the
// normal course and a series of no level; a fee of 2011 and a refinanced
// instalment paid in March; a fee paid in April.
class IntegracaoContabil : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session outlives the fixture object, so it returns to its defaults here and each
        // window test sets just the fields it needs. Otherwise a school year left by one test
        // could decide what the next one searches.
        sessao() = Sessao{};
        int seq = 0;
        for (const char* serie : {"N1", "1S", "3E", "9X"})
            executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', ?, ?, 400)"),
                    {QString::fromLatin1(serie), ++seq});
        his("00001", "2012", "N1");
        his("00002", "2012", "1S");
        // Student 00002 has a history row for both years with titles, so the 2011 fee also lands
        // in E. Fundamental 1.
        his("00002", "2011", "1S");
        his("00003", "2012", "3E");
        his("00004", "2012", "9X");
        titulo("00001", "2012", "P", "03", QDate(2012, 3, 5), "M", 300, 0, "S", 295);
        titulo("00002", "2012", "P", "03", QDate(2012, 3, 6), "M", 400, 10, "N", {});
        titulo("00002", "2012", "P", "04", QDate(2012, 3, 7), "A", 500, 0, "P", 490);
        titulo("00002", "2011", "P", "12", QDate(2012, 3, 8), "A", 200, 0, "N", {});
        // Settlement X is neither manual (M) nor automatic (A): the 100 paid enters neither
        // column, yet the fine of 5, the net 90 and the cheque total still count this title.
        titulo("00003", "2012", "P", "03", QDate(2012, 3, 9), "X", 100, 5, "S", 90);
        titulo("00004", "2012", "P", "03", QDate(2012, 3, 10), "M", 999, 0, "S", {});
        titulo("00002", "2012", "D", "01", QDate(2012, 3, 11), "M", 50, 0, "N", {});
        titulo("00002", "2012", "P", "05", QDate(2012, 4, 2), "M", 400, 0, "N", {});
    }
    void his(const char* rgm, const char* ano, const char* serie)
    {
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) VALUES ('01', ?, ?, ?)"),
                {QString::fromLatin1(ano), QString::fromLatin1(rgm), QString::fromLatin1(serie)});
    }
    // The nominal amount is fixed at 400 and the due date repeats the payment date. Cheque mark S
    // adds the amount paid to the cheque total, P to the pre-dated total, N to neither. An invalid
    // liquido, as given by {}, is bound as a NULL of type double, so the title has no net amount
    // at all.
    void titulo(const char* rgm, const char* ano, const char* tipo, const char* parcela, const QDate& pagamento,
                const char* baixa, double pago, double multa, const char* cheque, const QVariant& liquido)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALPAG, CARVALMUL, CARDATPAG, CARTIPBAI, CARCHEQUE, CARVALLIQ) "
                               "VALUES ('01', ?, ?, ?, ?, ?, 400, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(ano), QString::fromLatin1(rgm), QString::fromLatin1(tipo), QString::fromLatin1(parcela),
                 pagamento, pago, multa, pagamento, QString::fromLatin1(baixa), QString::fromLatin1(cheque),
                 liquido.isValid() ? liquido : QVariant(QMetaType(QMetaType::Double))});
    }
    static FiltroDaIntegracao marco(bool belmoro = false)
    {
        FiltroDaIntegracao f;
        f.unidade = QStringLiteral("01");
        f.anoLetivo = QStringLiteral("2012");
        f.mes = 3;
        f.belmoro = belmoro;
        return f;
    }
    // Passes liquidos to both the sum and the header, which must agree on the net column. The
    // month in the header is the fixed text 03, not f.mes, and the search result is dereferenced
    // at once, so the filter must be one whose query succeeds.
    static QStringList pagina(const FiltroDaIntegracao& f, bool liquidos)
    {
        financeiro::CabecalhoDaIntegracao c{QStringLiteral("2012"), QStringLiteral("ESCOLA TESTE"), QStringLiteral("03"),
                                            QDateTime(QDate(2012, 4, 2), QTime(9, 15)), f.anual, liquidos};
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        financeiro::imprimeIntegracao(t, financeiro::acumulaIntegracao(*financeiro::buscaIntegracao(f), f.belmoro, liquidos), c);
        return t.linhasDaPagina(1);
    }
    GravadorDeMensagens mensagens;
};

TEST_F(IntegracaoContabil, MonthByLevelWithNetAmountsAndCheques)
{
    // E. Fundamental 1 adds manual 400, fine 10 and automatic 500 + 200, giving 1.110,00. The net
    // total, 295 + 490 + 90 = 875,00, stays out of the grand total, 700 + 15 + 700 = 1.415,00.
    // Cheques are 300 + 100; the refinanced 50 and April's 400 count nowhere.
    const QStringList esperado{
        " ANO LETIVO: 2012  -  ESCOLA TESTE",
        " INTEGRACAO CONTABIL",
        " DATA DE EMISSAO: 02/04/2012 09:15",
        " MES: 03",
        "",
        " CURSO              MANUAL      MULTA     AUTOMATICO    LIQUIDO    TOTAL",
        " Ed. Infantil       300,00      0,00      0,00          295,00     300,00",
        " E. Fundamental 1   400,00      10,00     700,00        490,00     1.110,00",
        " E. Fundamental 2   0,00        0,00      0,00          0,00       0,00",
        " Ensino Medio       0,00        0,00      0,00          0,00       0,00",
        " Ensino Normal      0,00        5,00      0,00          90,00      5,00",
        "                    ----------  --------  ----------    ---------- ----------",
        "                    700,00      15,00     700,00        875,00     1.415,00",
        "",
        "",
        " Total de Cheques: 400,00",
        " Total de Cheques Predatados: 500,00",
        " Total Geral: 1.415,00"};
    EXPECT_EQ(pagina(marco(), true).mid(1, esperado.size()), esperado);
}

TEST_F(IntegracaoContabil, BelmoroEditionAndTheWholeYear)
{
    // The selected school year only, refinanced instalments counted, four
    // levels: the normal course's cheque reaches no total.
    const QStringList belmoro = pagina(marco(true), false);
    EXPECT_EQ(belmoro[6], QStringLiteral(" CURSO              MANUAL      MULTA     AUTOMATICO    TOTAL"));
    // Manual is 400 plus the refinanced 50, and automatic loses the 200 of the 2011 fee.
    EXPECT_EQ(belmoro[8], QStringLiteral(" E. Fundamental 1   450,00      10,00     500,00        960,00"));
    // With one level fewer, the rule moves up from entry 12 of the page to 11, and the totals from
    // 13 to 12.
    EXPECT_EQ(belmoro[11], QStringLiteral("                    ----------  --------  ----------    ----------"));
    EXPECT_EQ(belmoro[12], QStringLiteral("                    750,00      10,00     500,00        1.260,00"));
    EXPECT_EQ(belmoro[15], QStringLiteral(" Total de Cheques: 300,00"));
    EXPECT_EQ(belmoro[17], QStringLiteral(" Total Geral: 1.260,00"));

    FiltroDaIntegracao anual = marco();
    anual.anual = true;
    const QStringList ano = pagina(anual, false);
    EXPECT_EQ(ano[4], QStringLiteral(" RELATORIO ANUAL"));
    // April's 400 joins March's manual 700. The 200 paid for 2011 remains in the automatic 700,
    // and the refinanced 50 stays out, as in the monthly report.
    EXPECT_EQ(ano[13], QStringLiteral("                    1.100,00    15,00     700,00        1.815,00"));
}

TEST_F(IntegracaoContabil, WindowSearchesAndPrintsOnce)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Trel_Integracao_Pelud_unit"), nullptr));
    ASSERT_TRUE(janela);
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("Trel_Integracao_belmoro_unit")));
    auto* mes = filho<QComboBox>(janela.get(), "cbMes");
    filho<QCheckBox>(janela.get(), "CBanual")->setChecked(true);
    EXPECT_FALSE(mes->isEnabled());
    filho<QCheckBox>(janela.get(), "CBanual")->setChecked(false);
    mes->setCurrentIndex(5);  // June: nothing paid (the school year is this year's)
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btBuscar"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum pagamento encontrado."));
    // The dialog was never shown, so none of its children is visible; isHidden is used because it
    // reports an explicit hide.
    EXPECT_TRUE(filho<QPushButton>(janela.get(), "btImp")->isHidden());
}

// Line 5 names the month searched, whatever the boxes say at print time.
TEST_F(IntegracaoContabil, TheHeaderSaysTheMonthSearched)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = QStringLiteral("2012");
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Trel_Integracao_Pelud_unit"), nullptr));
    ASSERT_TRUE(janela);
    filho<QComboBox>(janela.get(), "cbMes")->setCurrentIndex(2);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btBuscar"), Qt::LeftButton);
    ASSERT_FALSE(filho<QPushButton>(janela.get(), "btVis")->isHidden());
    // Both boxes change after the search: a header read from them at print time would say
    // RELATORIO ANUAL or name June.
    filho<QComboBox>(janela.get(), "cbMes")->setCurrentIndex(5);
    filho<QCheckBox>(janela.get(), "CBanual")->setChecked(true);
    matricial::CapturaDeImpressao captura;
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btVis"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_EQ(captura.ultimo().linhasDaPagina(1)[4], QStringLiteral(" MES: 03"));
}

TEST_F(IntegracaoContabil, AFailingQueryIsReported)
{
    // The column goes after the rows are seeded, so it is the search's own query that fails. The
    // failure comes back in the result with its text, and the search shows no message itself.
    executa(QStringLiteral("ALTER TABLE XOVDCAR DROP CARVALLIQ"));
    const auto lidas = financeiro::buscaIntegracao(marco());
    ASSERT_FALSE(lidas.has_value());
    EXPECT_TRUE(lidas.falha().texto.contains(QStringLiteral("Erro do banco de dados:")));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}
