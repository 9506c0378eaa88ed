/*
 * Exercises the undoing of a billing run and the clearing of full enrolment titles, against a real
 * test database. Each database test inserts its own titles, calls the function or clicks the
 * window's button, then checks both the rows left and the messages shown. Failures are provoked
 * with a database trigger that refuses one student's row, to show that a deletion is all or
 * nothing. The last test needs no database and only asks the form registry for the window classes.
 */
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "events/Registro.h"
#include "events/Cancelamentos.h"
#include "events/Tfrm_ger_cancel.h"
#include "events/TfrmLimpaCAR.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace eventos;

namespace {

// Fixture that gives each test a prepared database, a fresh session set to unit 01 and a recorder
// of messages. The tests hand the windows no unit, so the one in the session is what keeps titles
// of unit 02 out of their reach.
class Cancelamentos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared by the whole process; resetting it keeps what an earlier test set
        // from leaking into this one.
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
    }

    // Inserts one title of the current year worth 100. Left at their defaults, pagamento writes a
    // NULL payment date, which makes the title open, and evento 0 writes a NULL event code rather
    // than a zero.
    void titulo(const QString& unidade, const QString& rgm, const QString& tipo, const QString& parcela,
                const QVariant& pagamento = QVariant(QMetaType::fromType<QDate>()), int evento = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARVALCAR, CARDATPAG) VALUES (?, ?, ?, ?, ?, ?, 100, ?)"),
                {unidade, ano(), rgm, tipo, parcela, evento ? QVariant(evento) : QVariant(QMetaType::fromType<int>()),
                 pagamento});
    }
    // The condition is pasted into the SQL as it stands, and nothing else narrows the count: a
    // condition that names no unit counts the titles of all units.
    int titulos(const QString& onde) { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE ") + onde); }
    // Follows the clock, while the payment dates in the tests are fixed; what counts for a title
    // there is whether it has a date, not how that date relates to the year.
    static QString ano() { return QString::number(QDate::currentDate().year()); }

    GravadorDeMensagens mensagens;
};

// One title fits the run; each of the other three departs from it in a single point: paid, another
// parcel, another unit. The title of unit 02 repeats RGM 00001, so a deletion that went by student
// and parcel alone would take it too.
TEST_F(Cancelamentos, ExcluiSoOsNaoPagosDaUnidadeDoTipoEParcela)
{
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("P"), QStringLiteral("03"));
    titulo(QStringLiteral("01"), QStringLiteral("00002"), QStringLiteral("P"), QStringLiteral("03"), QDate(2026, 3, 5));
    titulo(QStringLiteral("01"), QStringLiteral("00003"), QStringLiteral("P"), QStringLiteral("04"));
    titulo(QStringLiteral("02"), QStringLiteral("00001"), QStringLiteral("P"), QStringLiteral("03"));
    // The last argument is the event code, left empty because titles of type P are not told apart
    // by event.
    const Exclusao r = excluiGeracao(QStringLiteral("01"), ano(), QStringLiteral("P"), QStringLiteral("03"), {});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.excluidos, 1);
    EXPECT_EQ(titulos(QStringLiteral("CARNUMUNI = '01' AND CARNUMPAR = '03'")), 1);  // the paid one
    EXPECT_EQ(titulos(QStringLiteral("CARNUMUNI = '02'")), 1);                         // another unit's
    EXPECT_EQ(titulos(QStringLiteral("CARNUMPAR = '04'")), 1);
}

// The two titles share unit, year, type and parcel, and only the event code separates them. A
// blank code has to be refused, since without it the deletion could not tell event 7 from event 8.
// The code "7 " carries a trailing space and must still find event 7.
TEST_F(Cancelamentos, EventoPorCodigoEEventoSemCodigoRecusado)
{
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("E"), QStringLiteral("05"), {}, 7);
    titulo(QStringLiteral("01"), QStringLiteral("00002"), QStringLiteral("E"), QStringLiteral("05"), {}, 8);
    EXPECT_FALSE(excluiGeracao(QStringLiteral("01"), ano(), QStringLiteral("E"), QStringLiteral("05"), QStringLiteral(" ")).ok);
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'E'")), 2);
    const Exclusao r = excluiGeracao(QStringLiteral("01"), ano(), QStringLiteral("E"), QStringLiteral("05"), QStringLiteral("7 "));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(titulos(QStringLiteral("CARCODEVE = 7")), 0);
    EXPECT_EQ(titulos(QStringLiteral("CARCODEVE = 8")), 1);
}

TEST_F(Cancelamentos, JanelaExcluiEAvisaFalhaSemApagarNada)
{
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("R"), QStringLiteral("02"));
    titulo(QStringLiteral("01"), QStringLiteral("00002"), QStringLiteral("R"), QStringLiteral("02"));
    // The controls are looked up by object name. findChild gives a null pointer for an unknown
    // name, so renaming a control in the window crashes the test instead of failing an
    // expectation.
    Tfrm_ger_cancel janela;
    janela.findChild<QComboBox*>(QStringLiteral("cbTipo"))->setCurrentText(QStringLiteral("R"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("02"));
    // The exception has to exist before the trigger that raises it can be created.
    executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    // Fires for each row and refuses only RGM 00002, so the deletion of 00001 may already have
    // gone through when the error comes. Finding both titles afterwards shows that it was rolled
    // back.
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDCAR BEFORE DELETE AS BEGIN "
                           "IF (OLD.CARNUMMAT = '00002') THEN EXCEPTION E_RECUSA; END"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Não foi possível excluir títulos  ")});
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'R'")), 2);

    executa(QStringLiteral("DROP TRIGGER T_RECUSA"));
    // The same window, with its choices still in place, now succeeds: the earlier failure must not
    // leave it or the transaction stuck.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("títulos Excluidos com sucesso "));
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'R'")), 0);
}

// A run is undone whole, also where its slips were printed or its titles
// sent to the bank; the window names each of those, for the school to ask
// the bank to cancel them and to tell the families.
TEST_F(Cancelamentos, ExcluiTambemOsImpressosOuEnviadosENomeiaCadaUm)
{
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("P"), QStringLiteral("03"));
    titulo(QStringLiteral("01"), QStringLiteral("00002"), QStringLiteral("P"), QStringLiteral("03"));
    titulo(QStringLiteral("01"), QStringLiteral("00003"), QStringLiteral("P"), QStringLiteral("03"));
    titulo(QStringLiteral("01"), QStringLiteral("00004"), QStringLiteral("P"), QStringLiteral("03"), QDate(2026, 3, 5));
    // The paid 00004 gets a bank number as well, to show that being printed is not enough to be
    // named: the title must also have been deleted.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '00000000412', CARNUMBAN = '237' WHERE CARNUMMAT IN ('00002', '00004')"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARREMESSA = 'S' WHERE CARNUMMAT = '00003'"));
    Tfrm_ger_cancel janela;
    janela.findChild<QComboBox*>(QStringLiteral("cbTipo"))->setCurrentText(QStringLiteral("P"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("03"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    EXPECT_EQ(titulos(QStringLiteral("CARNUMPAR = '03'")), 1);  // the paid one
    // Two messages in a fixed order: first the result with the paid titles that stay, then the
    // notice about what the bank and the families already hold.
    ASSERT_EQ(mensagens.mostradas.size(), 2);
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("títulos Excluidos com sucesso \n\nTÍTULOS PAGOS, QUE FICAM:\n"
                                                           "RGM 00004, parcela 03, pago em 05/03/2026"));
    const QString aviso = mensagens.ultimo();
    // The 2 are RGM 00002, printed, and 00003, sent to the bank.
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("2 título(s) excluído(s) já tinha(m) boleto ou carnê impresso"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("RGM 00002, parcela 03, nosso número 00000000412 (banco 237)"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("RGM 00003, parcela 03, enviado ao banco em remessa"))) << aviso.toStdString();
    // 00001 was deleted but never printed or sent, and 00004 was printed but stays, so neither
    // calls for a cancellation.
    EXPECT_FALSE(aviso.contains(QStringLiteral("RGM 00001"))) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("RGM 00004"))) << aviso.toStdString();

    // A run of which nothing was printed says only that it was undone.
    mensagens.mostradas.clear();
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("P"), QStringLiteral("04"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("04"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    // Compares the whole list, so an extra notice would fail it. The paid 00004 is not mentioned
    // either, being of parcel 03.
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("títulos Excluidos com sucesso ")});
}

// A run of which no open title is left deletes nothing, and says so
// instead of its success text, naming the paid titles that stay.
TEST_F(Cancelamentos, NadaAExcluirDizQueNadaFoiExcluido)
{
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("R"), QStringLiteral("02"), QDate(2026, 2, 3));
    Tfrm_ger_cancel janela;
    janela.findChild<QComboBox*>(QStringLiteral("cbTipo"))->setCurrentText(QStringLiteral("R"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("02"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    // The whole list is compared, which also proves that no success text was shown beside this
    // one.
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Nenhum título foi excluído: não há título em aberto do tipo R, parcela 02, nesta unidade e "
                                         "ano.\n\nTÍTULOS PAGOS, QUE FICAM:\nRGM 00001, parcela 02, pago em 03/02/2026")});
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'R'")), 1);
}

// An open parcel 91 of type F is what marks an enrolment as split and cancels the open M title of
// the same student. The four instalments of 00001 give one line, not four; 00002 gets its line
// though it has no M title to lose; 00003, with parcel 92 alone, is passed over; 00004 keeps its M
// title because it is paid.
TEST_F(Cancelamentos, MatriculaParceladaPerdeOTituloIntegralNaoPago)
{
    for (const char* p : {"91", "92", "93", "94"})
        titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("F"), QString::fromLatin1(p));
    titulo(QStringLiteral("01"), QStringLiteral("00001"), QStringLiteral("M"), QStringLiteral("99"));
    titulo(QStringLiteral("01"), QStringLiteral("00002"), QStringLiteral("F"), QStringLiteral("91"));  // no "M" title
    titulo(QStringLiteral("01"), QStringLiteral("00003"), QStringLiteral("F"), QStringLiteral("92"));  // no parcel 91
    titulo(QStringLiteral("01"), QStringLiteral("00003"), QStringLiteral("M"), QStringLiteral("99"));
    titulo(QStringLiteral("01"), QStringLiteral("00004"), QStringLiteral("F"), QStringLiteral("91"));
    titulo(QStringLiteral("01"), QStringLiteral("00004"), QStringLiteral("M"), QStringLiteral("99"), QDate(2026, 2, 1));
    titulo(QStringLiteral("02"), QStringLiteral("00001"), QStringLiteral("M"), QStringLiteral("99"));  // another unit

    TfrmLimpaCAR janela;
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtn5")), Qt::LeftButton);
    EXPECT_EQ(janela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
              QStringLiteral("Matricula total para o Rgm: 00001 cancelado\n"
                             "Matricula total para o Rgm: 00002 cancelado\n"
                             "Matricula total para o Rgm: 00004 já paga: mantida"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("fim"));
    // The three left are those of 00003, of 00004 and of 00001 in unit 02.
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'M'")), 3);
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'M' AND CARNUMUNI = '01' AND CARNUMMAT = '00001'")), 0);
}

TEST_F(Cancelamentos, LimpezaQueFalhaNaoApagaNada)
{
    for (const char* rgm : {"00001", "00002"}) {
        titulo(QStringLiteral("01"), QString::fromLatin1(rgm), QStringLiteral("F"), QStringLiteral("91"));
        titulo(QStringLiteral("01"), QString::fromLatin1(rgm), QStringLiteral("M"), QStringLiteral("99"));
    }
    // The trigger again refuses only 00002, so 00001 would lose its M title if each student were
    // committed alone.
    executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDCAR BEFORE DELETE AS BEGIN "
                           "IF (OLD.CARNUMMAT = '00002') THEN EXCEPTION E_RECUSA; END"));
    const Limpeza r = cancelaMatriculasParceladas(QStringLiteral("01"), ano());
    EXPECT_FALSE(r.ok);
    // No line may say "cancelado" of a title that the rollback brought back.
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_EQ(titulos(QStringLiteral("CARTIPPAG = 'M'")), 2);
}

// Plain TEST, without the fixture, as no database or session is involved. The registration must
// come before the lookups. The classes are named by text, so the compiler would not notice one
// missing from the registry; EXPECT goes on through the list and prints the name of each one not
// found.
TEST(RegistroDeEventos, CadaJanelaPeloNomeDaClasse)
{
    registraJanelasEvents();
    for (const char* classe : {"Tfim_gerar_eve", "Tfrm_ger_cancel", "TFRM_RelEventos", "TFRM_Dividas", "TFRM_RelDividas",
                               "TFRM_ReciboDividas", "Tfrm_RelPgtoDiv", "Tfrm_InadimDiv", "Tfrm_ResumoDiv",
                               "Tfrm_Pag_Mat_Pelud", "TfrmLimpaCAR"})
        EXPECT_TRUE(FormRegistry::disponivel(QString::fromLatin1(classe))) << classe;
}

}  // namespace
