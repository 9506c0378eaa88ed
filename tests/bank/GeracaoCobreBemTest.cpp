#include "app/Sessao.h"
#include "bank/GeracaoCobreBem.h"
#include "bank/TFrm_GERACAO_CARNE_COBREBEM_Unit.h"
#include "billing/MesesDaMatricula.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/report/Captura.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Unit 01, year 2026, class 1S at 400,00. Ana (due day 5, slips on, father
// "FALECIDO" so the mother pays), Bruno (due day 8, slips off), Caio (no due
// day of his own: no monthly fee). An Itaú account of the component
// numbering from 500 to 501.
class GeracaoCobreBemTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 0)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('01', '1S', 400, 1)"));
        executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO, "
                               "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, CARTEIRA) "
                               "VALUES (1, '0057', '12345', '341', '7', '1', '501', '500', 'COLEGIO', '175')"));
        aluno("00001", "ANA", "00010", 5, "S", "P", "FALECIDO");
        aluno("00002", "BRUNO", "00020", 8, "N", "M", "JOSE");
        aluno("00003", "CAIO", "00030", 0, "S", "M", "PEDRO");
    }

    void aluno(const char* rgm, const char* nome, const char* familia, int dia, const char* arquivo, const char* pagador, const char* pai)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUDATVEN, ALUPERDES, ALUQTPAR, "
                               "ALUTIPMAT, ALUMAERES) VALUES ('01', ?, ?, ?, ?, 10, 12, 'N', ?)"),
                {rgm, nome, familia, dia, pagador});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HIS_ARQ_REM) "
                               "VALUES ('01', '2026', ?, '1S', 'A', ?, ?)"),
                {rgm, QString::fromLatin1(rgm).right(2), arquivo});
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESDESEND, RESNUMCEP) "
                               "VALUES ('01', ?, ?, 'MARIA', 'RUA UM', '01234567')"),
                {familia, pai});
    }

    bank::PedidoCobreBem pedido() const
    {
        bank::PedidoCobreBem p;
        p.unidade = QStringLiteral("01");
        p.ano = p.anoPrincipal = QStringLiteral("2026");
        p.mes = 3;
        p.parcela = QStringLiteral("03");
        p.chaveConta = 1;
        p.banco = QStringLiteral("341");
        p.instrucoes = QStringLiteral("APOS VCTO 2% DE MULTA");
        return p;
    }
};

}  // namespace

TEST_F(GeracaoCobreBemTest, GenerateKeepsDocumentsAndEmittingStoresTheirNumbers)
{
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.alunos, 3);
    EXPECT_EQ(r.titulos, 2);  // Caio has no due day of his own
    ASSERT_EQ(r.documentos.size(), 1);
    const boleto::Documento& d = r.documentos[0].documento;
    EXPECT_EQ(d.NomeSacado, QStringLiteral("MARIA"));
    EXPECT_EQ(d.CepSacado, QStringLiteral("01234"));
    EXPECT_EQ(d.DataVencimento, QDate(2026, 3, 5));
    EXPECT_EQ(d.ValorDocumento, 36000);
    // Bruno's title (no slip) is stored; Ana's waits for the number her
    // slip carries.
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = '00001'")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '00002'")).toDate(), QDate(2026, 3, 8));

    const QString arquivo = pasta.arquivo(QStringLiteral("cobrebem.rem"));
    QString erro;
    ASSERT_TRUE(bank::emiteDocumentos(1, r.documentos, arquivo, QDate(2026, 2, 1), nullptr, &erro)) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(), QStringLiteral("00000500"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMBAN FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(), QStringLiteral("341"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toDate(), QDate(2026, 3, 5));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toDouble(), 360);
    EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES")).toString(), QStringLiteral("501"));
    EXPECT_TRUE(QFile::exists(arquivo));
}

// "Gerar", then "Remessa" or "Boleto": a title with a slip is stored with
// its number (and the file), or not at all. The program stopping after
// "Gerar" leaves no title without its number; a failure while the titles
// are written (a fault injected on the second) leaves no title, no number
// taken, and the same documents are emitted whole afterwards.
TEST_F(GeracaoCobreBemTest, TheTitlesOfTheSlipsAreStoredWithTheirNumbersOrNotAtAll)
{
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUDATVEN = 9 WHERE ALUNUMMAT = '00003'"));
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    ASSERT_EQ(r.documentos.size(), 3);
    EXPECT_EQ(r.gravados, 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);

    executa(QStringLiteral("UPDATE CONTASCORRENTES SET FIMNOSSONUMERO = '999'"));
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_00002 FOR XOVDCAR BEFORE INSERT AS BEGIN IF (NEW.CARNUMMAT = '00002') "
                           "THEN EXCEPTION RECUSA; END"));
    QString erro;
    EXPECT_FALSE(bank::emiteDocumentos(1, r.documentos, QString(), QDate(2026, 2, 1), nullptr, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("00002"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES")).toString(), QStringLiteral("500"));

    executa(QStringLiteral("DROP TRIGGER RECUSA_00002"));
    ASSERT_TRUE(bank::emiteDocumentos(1, r.documentos, QString(), QDate(2026, 2, 1), nullptr, &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMBAN = '341' AND CARNOSSO IN ('00000500', "
                                   "'00000501', '00000502')")),
              3);
}

// The documents are numbered from the account chosen at "Gerar": its bank
// is the titles' bank. Another account (the grid moved to Bradesco's) is
// refused before any number is taken, and nothing is stored.
TEST_F(GeracaoCobreBemTest, TheSlipsAreNumberedOnlyFromTheAccountChosenAtGerar)
{
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO, "
                           "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, CARTEIRA) "
                           "VALUES (2, '1234', '7654321', '237', '7', '1', '99999', '700', 'COLEGIO', '09')"));
    bank::PedidoCobreBem p = pedido();
    p.chaveConta = 2;
    p.banco = QStringLiteral("237");
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    ASSERT_EQ(r.documentos.size(), 1);
    QString erro;
    EXPECT_FALSE(bank::emiteDocumentos(1, r.documentos, QString(), QDate(2026, 2, 1), nullptr, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("banco 237"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = '00001'")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES WHERE CHAVECONTACORRENTE = 1")).toString(),
              QStringLiteral("500"));
}

// Between "Gerar" and "Boleto" another workstation's run wrote the title
// and sent it with its own number: the emission is refused naming the
// title, and the other run's number stays.
TEST_F(GeracaoCobreBemTest, ATitleAnotherRunWroteMeanwhileKeepsItsNumber)
{
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    ASSERT_EQ(r.documentos.size(), 1);
    billing::TituloNovo outro = r.documentos[0].novo;
    outro.banco = QStringLiteral("001");
    outro.nosso = QStringLiteral("12345600046");
    QString erro;
    ASSERT_TRUE(billing::gravaTituloNovo(outro, &erro)) << erro.toStdString();
    EXPECT_FALSE(bank::emiteDocumentos(1, r.documentos, QString(), QDate(2026, 2, 1), nullptr, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("00001"))) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(), QStringLiteral("12345600046"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMBAN FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(), QStringLiteral("001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES")).toString(), QStringLiteral("500"));
}

// A monthly fee falls due on the student's own day: a student without one
// gets no title, and the run names him instead of telling success for him.
TEST_F(GeracaoCobreBemTest, AStudentWithoutADueDayOfHisOwnIsNamedAndTheRunSaysNoSuccessForHim)
{
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.semTitulo, QStringList{QStringLiteral("00003 - CAIO")});

    GravadorDeMensagens mensagens;
    executa(QStringLiteral("DELETE FROM XOVDCAR"));
    TFrm_GERACAO_CARNE_COBREBEM_Unit janela;
    filho<QComboBox>(&janela, QStringLiteral("cbAnoLet"))->setCurrentText(QStringLiteral("2026"));
    filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->setCurrentText(QStringLiteral("03"));
    filho<QComboBox>(&janela, QStringLiteral("cbNumPar"))->setCurrentText(QStringLiteral("03"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btGerar")), Qt::LeftButton);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("00003 - CAIO"))) << mensagens.ultimo().toStdString();
    for (const QLabel* l : janela.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(QStringLiteral("sucesso"))) << l->text().toStdString();
}

// This form takes the student's own fee ("Valor Mens.") only with "Gerar
// Valor Total", which bills it whole and prints the discount as an
// instruction; without the box the class fee is billed less the discount.
TEST_F(GeracaoCobreBemTest, TheStudentsOwnFeeIsBilledOnlyWithTheTotalValue)
{
    executa(QStringLiteral("UPDATE XOVDHIS SET HISVALOR = 300 WHERE HISNUMMAT = '00001'"));
    struct Caso {
        bool valorTotal;
        double carvalcar;
        const char* instrucao;
    };
    for (const Caso& c : {Caso{false, 360, "APOS VCTO 2% DE MULTA"}, Caso{true, 300, "Desconto da Mensalidade = 30,00"}}) {
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        bank::PedidoCobreBem p = pedido();
        p.valorTotal = c.valorTotal;
        const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        ASSERT_EQ(r.documentos.size(), 1);
        EXPECT_DOUBLE_EQ(r.documentos[0].novo.valor.reais(), c.carvalcar) << c.valorTotal;
        EXPECT_TRUE(r.documentos[0].documento.InstrucoesCaixa.contains(QLatin1String(c.instrucao)))
            << r.documentos[0].documento.InstrucoesCaixa.toStdString();
    }
}

TEST_F(GeracaoCobreBemTest, ASpentRangeStoresNoNumberAndLeavesNoFile)
{
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S'"));
    executa(QStringLiteral("UPDATE CONTASCORRENTES SET FIMNOSSONUMERO = '500'"));
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    ASSERT_TRUE(r.certo);
    ASSERT_EQ(r.documentos.size(), 2);
    const QString arquivo = pasta.arquivo(QStringLiteral("cobrebem.rem"));
    QString erro;
    EXPECT_FALSE(bank::emiteDocumentos(1, r.documentos, arquivo, QDate(2026, 2, 1), nullptr, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("faixa"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO <> ''")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES")).toString(), QStringLiteral("500"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(r.documentos[0].documento.NossoNumero.isEmpty());
}

// A plan the database cannot read stops the run with its cause: never a
// title without the student's plan.
TEST_F(GeracaoCobreBemTest, AnUnreadablePlanWritesNothing)
{
    executa(QStringLiteral("ALTER TABLE XOVDPLAN DROP PLANPERDES"));
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Não foi possível ler os planos de pagamento do ano "))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("PLANPERDES"))) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

// A bank without slips, or without a remittance when a file is asked, is
// refused naming the bank before any number is taken.
TEST_F(GeracaoCobreBemTest, ABankWithoutSlipOrRemittanceIsRefusedBeforeNumbering)
{
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_ARQ_REM = 'S'"));
    const struct {
        const char* banco;
        bool arquivo;
        const char* mensagem;
    } casos[] = {{"104", false, "O banco 104 da conta selecionada não tem boleto neste sistema."},
                 {"237", true, "O banco 237 da conta selecionada não tem arquivo de remessa neste sistema."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        executa(QStringLiteral("UPDATE CONTASCORRENTES SET BANCO = ?"), {QString::fromLatin1(c.banco)});
        bank::ResultadoCobreBem r = bank::geraTitulosBoleto(pedido());
        ASSERT_TRUE(r.certo);
        const QString arquivo = c.arquivo ? pasta.arquivo(QStringLiteral("cobrebem.rem")) : QString();
        QString erro;
        EXPECT_FALSE(bank::emiteDocumentos(1, r.documentos, arquivo, QDate(2026, 2, 1), nullptr, &erro));
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM CONTASCORRENTES")).toString(), QStringLiteral("500"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO <> ''")), 0);
    }
}

TEST_F(GeracaoCobreBemTest, WindowGeneratesThenPrintsTheSlips)
{
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    TFrm_GERACAO_CARNE_COBREBEM_Unit janela;
    filho<QComboBox>(&janela, QStringLiteral("cbAnoLet"))->setCurrentText(QStringLiteral("2026"));
    filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->setCurrentText(QStringLiteral("03"));
    filho<QComboBox>(&janela, QStringLiteral("cbNumPar"))->setCurrentText(QStringLiteral("03"));
    auto* boleto = filho<QPushButton>(&janela, QStringLiteral("btBoleto"));
    EXPECT_FALSE(boleto->isEnabled());
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btGerar")), Qt::LeftButton);
    ASSERT_TRUE(boleto->isEnabled()) << mensagens.ultimo().toStdString();
    EXPECT_FALSE(filho<QPushButton>(&janela, QStringLiteral("btGerar"))->isEnabled());
    // The account the documents are numbered from stays the one chosen.
    EXPECT_FALSE(filho<QWidget>(&janela, QStringLiteral("dbgCtc"))->isEnabled());
    QTest::mouseClick(boleto, Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1) << mensagens.ultimo().toStdString();
    const auto nosso = captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("nossoNumero"));
    ASSERT_EQ(nosso.size(), 1);
    EXPECT_TRUE(nosso[0].texto.startsWith(QStringLiteral("175/00000500-")));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMMAT = '00001'")).toString(), QStringLiteral("00000500"));
    EXPECT_TRUE(filho<QPushButton>(&janela, QStringLiteral("btGerar"))->isEnabled());
}

// The RGM of a student enrolled in the unit only after the run's month
// (saved through the student window's save): "Gerar" gives her no title and
// says so, naming her, where it told "Registros gravados com sucesso.".
TEST_F(GeracaoCobreBemTest, ARunWithNoStudentToBillSaysNoTitleWasGenerated)
{
    masterdata::FichaDoAluno f;
    f.codigoFamilia = QStringLiteral("00040");
    f.nome = QStringLiteral("DANI");
    f.respFinanceiro = QStringLiteral("P");
    f.respPedagogico = QStringLiteral("A");
    f.diaVencimento = QStringLiteral("5");
    f.serie = QStringLiteral("1S");
    f.turma = QStringLiteral("A");
    f.chamada = QStringLiteral("04");
    f.tipoMatricula = QStringLiteral("N");
    f.dataMatricula = QStringLiteral("15/04/2026");
    f.qtdParcelas = QStringLiteral("12");
    f.arquivoRemessa = true;
    ContextoDaSessao c;
    c.unidadeAtual = QStringLiteral("01");
    c.ano = QStringLiteral("2026");
    const auto salvo = masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), c);
    ASSERT_TRUE(salvo.gravado);

    bank::PedidoCobreBem p = pedido();
    p.rgm = salvo.rgm;
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_TRUE(r.semAlunos);
    EXPECT_TRUE(r.documentos.isEmpty());
    EXPECT_EQ(billing::mensagemSemAlunos(r.foraDaMatricula),
              QStringLiteral("Nenhum título foi gerado: nenhum aluno selecionado é cobrado nesta unidade nos meses da geração.\n\n"
                             "ALUNOS SEM COBRANÇA NESTA UNIDADE:\nRGM: %1 - DANI - parcela 03: não está matriculado nesta "
                             "unidade no mês")
                  .arg(salvo.rgm));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    // The whole unit: the others are billed, and the run is no such case.
    EXPECT_FALSE(bank::geraTitulosBoleto(pedido()).semAlunos);
}

// "Gerar" made again once the slips are printed writes nothing: the window
// says it stored no title and names each student who has the parcel's
// title already, where it named nobody.
TEST_F(GeracaoCobreBemTest, TheWindowsRunMadeAgainNamesWhoHasTheTitle)
{
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    TFrm_GERACAO_CARNE_COBREBEM_Unit janela;
    const auto gera = [&] {
        filho<QComboBox>(&janela, QStringLiteral("cbAnoLet"))->setCurrentText(QStringLiteral("2026"));
        filho<QComboBox>(&janela, QStringLiteral("cbMesVenc"))->setCurrentText(QStringLiteral("03"));
        filho<QComboBox>(&janela, QStringLiteral("cbNumPar"))->setCurrentText(QStringLiteral("03"));
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btGerar")), Qt::LeftButton);
    };
    gera();
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btBoleto")), Qt::LeftButton);
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2) << mensagens.ultimo().toStdString();
    mensagens.mostradas.clear();
    gera();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
    QString aviso;
    for (const QString& t : mensagens.textos())
        if (t.startsWith(QStringLiteral("0 título(s) gravado(s).")))
            aviso = t;
    EXPECT_EQ(aviso, QStringLiteral("0 título(s) gravado(s).\n\nJÁ TÊM O TÍTULO:\nRGM: 00001 - ANA - parcela 03\n"
                                    "RGM: 00002 - BRUNO - parcela 03"))
        << mensagens.textos().join(QStringLiteral(" | ")).toStdString();
}
