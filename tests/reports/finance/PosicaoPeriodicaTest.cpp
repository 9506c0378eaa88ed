/*
 * Runs the periodic position of one student's titles against a test database, first by calling the
 * search directly and then through its window. Setup gives student 00012 five titles over 2010 to
 * 2013, some with placeholder payment dates, and both tests start from that data. Reading is not
 * passive here: the search also rewrites rows, so the first test looks at the table again
 * afterwards. The window takes its starting years from the main window and its student from the
 * session, so each is filled before the step that reads it.
 */
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/report/Captura.h"
#include "reports/finance/PosicaoPeriodica.h"
#include "reports/finance/TfrmPosPagPer.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class PosicaoPeriodica : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        titulo("2010", "02", QDate(1950, 1, 1));
        titulo("2011", "01", QDate(1950, 1, 2));
        titulo("2012", "01", QDate(1900, 1, 1));
        titulo("2012", "03", QDate(2012, 3, 12));
        titulo("2013", "01", QDate());
    }
    // The due date is 10 February of the school year, and 100 is stored as paid even when no date
    // is given. An invalid date is bound as a null of date type, so the column receives NULL.
    void titulo(const char* ano, const char* parcela, const QDate& pagamento)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALMUL, CARVALPAG, CARDATPAG) VALUES ('01', ?, '00012', 'P', ?, ?, 100, 0, 100, ?)"),
                {QString::fromLatin1(ano), QString::fromLatin1(parcela), QDate(QString::fromLatin1(ano).toInt(), 2, 10),
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>())});
    }
    GravadorDeMensagens mensagens;
};

TEST_F(PosicaoPeriodica, RangeListsByParcelAndClearsPlaceholderDatesForGood)
{
    const auto resultado = financeiro::posicaoPeriodica(QStringLiteral("01"), 2010, 2012, QStringLiteral("00012"));
    ASSERT_TRUE(resultado.erro.isEmpty()) << resultado.erro.toStdString();
    ASSERT_EQ(resultado.titulos.size(), 4);
    QStringList parcelas;
    for (const auto& t : resultado.titulos)
        parcelas << t.parcela;
    // Parcel comes before year in the order: parcel 02 belongs to 2010, yet it follows the two
    // parcels 01 of 2011 and 2012. The 2013 title falls outside the range.
    EXPECT_EQ(parcelas, (QStringList{"01", "01", "02", "03"}));
    EXPECT_TRUE(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARANOLET = '2010'")).isNull());
    EXPECT_TRUE(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARANOLET = '2012' AND CARNUMPAR = '01'")).isNull());
    // 02/01/1950 is one day past the placeholder 01/01/1950 and must survive, so the cleanup goes
    // by exact dates and not by age.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARANOLET = '2011'")).toDate(), QDate(1950, 1, 2));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARNUMPAR = '03'")).toDate(), QDate(2012, 3, 12));
    // Unpaid titles still show their amount due.
    EXPECT_DOUBLE_EQ(resultado.titulos[0].pago.toDouble(), 100);

    EXPECT_TRUE(financeiro::posicaoPeriodica(QStringLiteral("01"), 2012, 2010, QStringLiteral("00012")).titulos.isEmpty());
}

TEST_F(PosicaoPeriodica, WindowChecksTheFirstYearAndCopiesItIntoAnEmptySecond)
{
    TFrm_MORVALINE_Unit principal;
    principal.CBANO()->clear();
    principal.CBANO()->addItem(QStringLiteral("2012"));
    TfrmPosPagPer janela;
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("eAno1"))->text(), QStringLiteral("2012"));
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("eAno2"))->text(), QStringLiteral("2012"));
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 0);  // no student yet

    sessao().AlunoSelecionado = QStringLiteral("00012");
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                           "VALUES ('01', '00012', '00001', 'ANA', 'M')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('01', '00001', 'PAI', 'MAE')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES ('01', '2012', '00012')"));
    janela.CarregaAluno();
    janela.btPesqClick();
    // Both year boxes hold 2012, which has parcels 01 and 03.
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 2);
    relatorio::CapturaDeRelatorios captura;
    janela.btImpClick();
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_TRUE(captura.ultimo().documento.paginas.value(0).textos().contains(QStringLiteral("RGM:: 00012")));

    // Text that is not a year gets the message for an empty one, and the two rows of the earlier
    // search leave the grid.
    janela.findChild<QLineEdit*>(QStringLiteral("eAno1"))->setText(QStringLiteral("ABCD"));
    janela.btPesqClick();
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O primeiro ano não pode ser nulo !!"));
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 0);
}
