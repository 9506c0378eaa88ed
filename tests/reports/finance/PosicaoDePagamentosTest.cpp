/*
 * Checks the payment position of one student, from the rows loaded to the report and the window.
 * Both loaders take unit, year and RGM: one gives the student with the responsible person, the
 * other the titles with payments already sorted into real and unreal ones. relatorioDaPosicao
 * turns the two into one of two layouts, chosen by its flag. The window starts from state kept
 * elsewhere, the year box of the main window and the last RGM found in the session, so the tests
 * set these before creating it.
 */
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/PosicaoDePagamentos.h"
#include "reports/finance/TFrm_pospag_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// One student of 2012 with a paid fee, an unpaid fee, a title paid "on"
// 01/01/1900 (unpaid), one without fine, and an event title.
class PosicaoDePagamentos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared by the whole program, so it is reset lest values left by another
        // test reach this one.
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        // The responsible person is found through code 00003, and the M in the student's ALUMAERES
        // below picks the mother, so MARIA MÃE is the name expected later.
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) "
                               "VALUES ('01', '00003', 'JOSÉ PAI', 'MARIA MÃE')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                               "VALUES ('01', '00012', '00003', 'ANA', 'M')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER) "
                               "VALUES ('01', '2012', '00012', '1S')"));
        // Event 7 of the last title below is described by this row, written here with code 07.
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES ('01', '07', 'PASSEIO')"));
        titulo("P", "02", QDate(2012, 2, 10), 450, 9, QDate(2012, 2, 15), 459, "M");
        // Unpaid, yet with 450 stored as paid. The loader has to go by the missing date and leave
        // that amount out.
        titulo("P", "03", QDate(2012, 3, 10), 450, 0, QDate(), 450, "");
        titulo("P", "04", QDate(2012, 4, 10), 450, 0, QDate(1900, 1, 1), 450, "A");
        // Paid on 02/01/1900, a day after the date that stands for unpaid, so it counts as a real
        // payment. Its fine is null, not zero, which leaves it with nothing to receive.
        titulo("M", "99", QDate(2012, 1, 10), 300, QVariant(), QDate(1900, 1, 2), 300, "A");
        titulo("E", "05", QDate(2012, 5, 10), 55, 0, QDate(), 55, "", 7);
    }
    // A null multa and an invalid pagamento are bound as typed nulls, so the columns hold NULL
    // rather than zero or a made-up date. An empty baixa goes in as an empty string.
    void titulo(const char* tipo, const char* parcela, const QDate& vencimento, double valor, const QVariant& multa,
                const QDate& pagamento, double pago, const char* baixa, int evento = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALMUL, CARDATPAG, CARVALPAG, CARTIPBAI, CARCODEVE) "
                               "VALUES ('01', '2012', '00012', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(tipo), QString::fromLatin1(parcela), vencimento, valor,
                 multa.isNull() ? QVariant(QMetaType::fromType<double>()) : multa,
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>()), pago,
                 QString::fromLatin1(baixa), evento});
    }
    GravadorDeMensagens mensagens;
};

TEST_F(PosicaoDePagamentos, PaidTitlesShowTheirPaymentAndUnpaidOnesDoNot)
{
    const auto aluno = financeiro::carregaAlunoDaPosicao(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("00012"));
    ASSERT_TRUE(aluno);
    EXPECT_EQ(aluno->nome, QStringLiteral("ANA"));
    EXPECT_EQ(aluno->responsavel, QStringLiteral("MARIA MÃE"));
    const auto linhas = financeiro::carregaTitulosDaPosicao(QStringLiteral("01"), QStringLiteral("2012"),
                                                            QStringLiteral("00012"), true);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 5);
    // Parcel order: 02, 03, 04, 05, 99.
    EXPECT_EQ((*linhas)[0].pagamento, QDate(2012, 2, 15));
    EXPECT_DOUBLE_EQ((*linhas)[0].pago.toDouble(), 459);
    EXPECT_EQ((*linhas)[0].baixa, QStringLiteral("M"));
    // Parcels 03, with no date, and 04, dated 01/01/1900. Both have 450 stored as paid and 04 also
    // has a baixa of A; all of it must be gone from the loaded rows.
    for (int i : {1, 2}) {
        EXPECT_FALSE((*linhas)[i].pagamento.isValid()) << i;
        EXPECT_TRUE((*linhas)[i].pago.isNull()) << i;
        EXPECT_TRUE((*linhas)[i].baixa.isEmpty()) << i;
    }
    EXPECT_EQ((*linhas)[3].descricao, QStringLiteral("PASSEIO"));
    EXPECT_EQ((*linhas)[4].pagamento, QDate(1900, 1, 2));
    EXPECT_TRUE((*linhas)[4].receber.isNull());  // no fine: nothing to add up
}

TEST_F(PosicaoDePagamentos, ReportTotalsSkipEmptyValues)
{
    const auto aluno = financeiro::carregaAlunoDaPosicao(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("00012"));
    const auto linhas = financeiro::carregaTitulosDaPosicao(QStringLiteral("01"), QStringLiteral("2012"),
                                                            QStringLiteral("00012"), false);
    auto r = financeiro::relatorioDaPosicao(*aluno, *linhas, false, QDate(2012, 6, 1));
    const relatorio::Documento doc = r->monta();
    ASSERT_EQ(doc.paginas.size(), 1);
    const auto& pagina = doc.paginas[0];
    // 3 x 450 + 300 + 55 = 1.705,00.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("totalValor")).value(0).texto, QStringLiteral("1.705,00"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("totalMulta")).value(0).texto, QStringLiteral("9,00"));
    // 459 + 450 + 450 + 55 = 1.414,00. The 300 title has no fine, so its amount to receive is null
    // and is skipped.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("totalReceber")).value(0).texto, QStringLiteral("1.414,00"));
    // Only the two real payments count: 459 + 300.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("totalPago")).value(0).texto, QStringLiteral("759,00"));
    EXPECT_TRUE(pagina.textos().contains(QStringLiteral("Resp.: MARIA MÃE")));

    // The other layout: it names what each title is for, but has no total of fines and no
    // responsible person.
    auto sv = financeiro::relatorioDaPosicao(*aluno, *financeiro::carregaTitulosDaPosicao(
                                                         QStringLiteral("01"), QStringLiteral("2012"),
                                                         QStringLiteral("00012"), true),
                                             true);
    // value(0) gives a copy of the page, which outlives the temporary document returned by
    // monta().
    const auto paginaSv = sv->monta().paginas.value(0);
    EXPECT_TRUE(paginaSv.textos().contains(QStringLiteral("PASSEIO")));
    EXPECT_TRUE(paginaSv.textos().contains(QStringLiteral("Mensalidade")));
    EXPECT_TRUE(paginaSv.doElemento(QStringLiteral("totalMulta")).isEmpty());
    EXPECT_FALSE(paginaSv.textos().contains(QStringLiteral("Resp.: MARIA MÃE")));
}

TEST_F(PosicaoDePagamentos, WindowStartsFromTheLastStudentFoundAndPreviewsTheReport)
{
    TFrm_MORVALINE_Unit principal;
    // Leaves 2012 as the only year; a combo box selects the first item added to it when empty. It
    // is the year of the fixture's titles.
    principal.CBANO()->clear();
    principal.CBANO()->addItem(QStringLiteral("2012"));
    sessao().UltimoRGMLocalizado = QStringLiteral("00012");
    // titulo() doesn't fill this column. An amount above a thousand shows that the grid uses both
    // the thousands point and the decimal comma.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALLIQ = 1150.5 WHERE CARNUMMAT = '00012'"));
    TFrm_pospag_Unit janela;
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("mkrgm"))->text(), QStringLiteral("00012"));
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("MKNOM"))->text(), QStringLiteral("ANA"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grade->rowCount(), 5);
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("15/02/2012"));
    EXPECT_EQ(grade->item(0, 7)->text(), QStringLiteral("459,00"));
    EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("1.150,50"));  // "vr liq" as the other amounts
    // Parcel 03 again: the stored 450 must not show in the grid either.
    EXPECT_TRUE(grade->item(1, 7)->text().isEmpty());

    relatorio::CapturaDeRelatorios captura;
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btImp")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_TRUE(captura.ultimo().documento.paginas.value(0).textos().contains(QStringLiteral("Aluno: ANA")));

    // With no last student the window opens with an empty grid. The list of messages covers the
    // whole test, so neither window may have shown one.
    sessao().UltimoRGMLocalizado.clear();
    TFrm_pospag_Unit vazia;
    EXPECT_EQ(vazia.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 0);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}
