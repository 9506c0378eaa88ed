#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "reports/finance/Registro.h"
#include "BancoDePagamentos.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/TextosLargos.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/RelacoesDasEdicoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using financeiro::FiltroDaRelacao;
using financeiro::FiltroDeBaixas;
using financeiro::LayoutDaRelacao;

class RelacoesDePagamento : public BancoDePagamentos {};

TEST_F(RelacoesDePagamento, SelectionByPeriodTypeBoxAndOrder)
{
    // The period is that of payment, not of due date: 00010/P12 was due in December 2011 but paid
    // in March, and it heads the list because rows come in due date order.
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDePagamentos(marco())),
              (QStringList{"00010/P12", "00010/P02", "00011/P02", "00011/R71", "00010/P03", "00010/P04"}));
    FiltroDaRelacao porAluno = marco();
    porAluno.porVencimento = false;
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDePagamentos(porAluno)),
              (QStringList{"00010/P02", "00010/P03", "00010/P04", "00010/P12", "00011/P02", "00011/R71"}));
    // The type box of edition 3, by its first character.
    const QList<std::pair<QString, QStringList>> casos{
        {"0", {"00010/P12", "00010/P02", "00011/P02", "00010/P03", "00010/P04"}},
        {"R", {"00011/R71"}},
        {"P", {"00010/P12", "00010/P02", "00011/P02", "00010/P03", "00010/P04"}},
        {"M", {}},
        {"", {}},
    };
    // Type 0 gives the parcels without the reservation, R gives the reservation alone, and M
    // matches none of the six titles.
    for (const auto& [tipo, esperado] : casos) {
        FiltroDaRelacao f = marco();
        f.primeiroDoTipo = tipo;
        EXPECT_EQ(chaves(financeiro::buscaRelacaoDePagamentos(f)), esperado) << tipo.toStdString();
    }
    // The titles of the period all belong to 1S A, so a wrong series or a wrong class is enough to
    // empty the list.
    FiltroDaRelacao outraSerie = marco();
    outraSerie.serie = QStringLiteral("2S");
    EXPECT_TRUE(financeiro::buscaRelacaoDePagamentos(outraSerie)->isEmpty());
    outraSerie.serie = QStringLiteral("1S");
    outraSerie.turma = QStringLiteral("B");
    EXPECT_TRUE(financeiro::buscaRelacaoDePagamentos(outraSerie)->isEmpty());
    // A series longer than its column must simply match nothing; it may not turn into a database
    // error or a message.
    outraSerie.serie = QStringLiteral("UMA SERIE MAIS LONGA QUE A COLUNA");
    EXPECT_TRUE(financeiro::buscaRelacaoDePagamentos(outraSerie)->isEmpty());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(RelacoesDePagamento, BankFilterAndSettlementKind)
{
    FiltroDaRelacao f = marco();
    f.comBanco = true;
    // Banks 341 and 237 pick three titles between them. The other three carry no bank, and
    // clearing the box brings them back.
    f.banco = QStringLiteral("341");
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDePagamentos(f)), (QStringList{"00010/P12", "00010/P02"}));
    f.banco = QStringLiteral("237");
    EXPECT_EQ(chaves(financeiro::buscaRelacaoDePagamentos(f)), QStringList{"00011/P02"});
    f.banco.clear();
    EXPECT_EQ(financeiro::buscaRelacaoDePagamentos(f)->size(), 6);

    // Kinds A and M split the six titles with none left over, two and four. With 3 as the second
    // argument, the reservation R71 drops out of the M list.
    EXPECT_EQ(chaves(financeiro::buscaPagamentosPorBaixa(baixas("A"))), (QStringList{"00010/P12", "00010/P03"}));
    EXPECT_EQ(chaves(financeiro::buscaPagamentosPorBaixa(baixas("M"))),
              (QStringList{"00010/P02", "00011/P02", "00011/R71", "00010/P04"}));
    EXPECT_EQ(chaves(financeiro::buscaPagamentosPorBaixa(baixas("M", 3))),
              (QStringList{"00010/P02", "00011/P02", "00010/P04"}));
}

TEST_F(RelacoesDePagamento, AFailingQueryIsReportedNotListedEmpty)
{
    // Dropping a column the searches read makes the database itself fail, so the error comes by
    // the same path as in use.
    executa(QStringLiteral("ALTER TABLE XOVDCAR DROP CARVALLIQ"));
    // Each search gives the window the failure to show; it shows nothing itself.
    for (const auto& lidas : {financeiro::buscaRelacaoDePagamentos(marco()), financeiro::buscaPagamentosPorBaixa(baixas("M"))}) {
        // A failure is kept apart from an empty result, since an empty list would tell the user
        // that nobody had paid.
        ASSERT_FALSE(lidas.has_value());
        EXPECT_EQ(lidas.falha().titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(lidas.falha().texto.contains(QStringLiteral("Erro do banco de dados:")));
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(RelacoesDePagamento, PerStudentLayoutPrintsValuesByTheAmountPaid)
{
    FiltroDaRelacao f = marco();
    // Order and layout have to agree: number and names are left out when the student repeats,
    // which needs the rows sorted by student.
    f.porVencimento = false;
    const QStringList p = imprime(*financeiro::buscaRelacaoDePagamentos(f), LayoutDaRelacao::PorAluno);
    EXPECT_EQ(p[1], QStringLiteral(" ESCOLA TESTE                                                        PAG.: 1"));
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE PAGAMENTOS                      DATA DE EMISSAO: 02/04/2012 08:30"));
    EXPECT_EQ(p[4], QStringLiteral(" PAGTO INICIAL: 01/03/2012       PAGTO FINAL: 31/03/2012"));
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME RESP         NOME ALUNO           DATA VECTO  DATA PAGTO   VALOR"));
    EXPECT_EQ(p[7], QStringLiteral(" ") + QString(78, QLatin1Char('=')));
    // Paid 0 lists the class fee; a negative or missing amount lists nothing;
    // the other payer with no name prints no name.
    const QStringList linhas{
        " 00010 JOSE PAI          ANA SOUZA            10/02/2012  06/03/2012   400,00",
        "                                              10/03/2012  10/03/2012",
        "                                              10/04/2012  11/03/2012",
        "                                              10/12/2011  05/03/2012   400,00",
        " 00011                   BRUNO LIMA           10/02/2012  07/03/2012   380,00",
        "                                              01/03/2012  08/03/2012   100,00",
        "",
        "                                                             Total: 1.280,00"};
    // The total is 400 + 400 + 380 + 100 = 1.280,00: the rows printed without an amount add
    // nothing, while the class fee that stands for a payment of 0 does count.
    EXPECT_EQ(p.mid(9, linhas.size()), linhas);
}

TEST_F(RelacoesDePagamento, DueDateLayoutGroupsByDateWithYearTotals)
{
    // The chosen series adds a heading line, so the column heading moves from index 6 to 7 and the
    // body from 9 to 10.
    const QStringList p =
        imprime(*financeiro::buscaRelacaoDePagamentos(marco()), LayoutDaRelacao::PorVencimento, false, false, "1S");
    EXPECT_EQ(p[5], QStringLiteral(" SERIE: 1a. Serie  -  ENSINO FUNDAMENTAL"));
    EXPECT_EQ(p[7], QStringLiteral(" RGM   NOME RESP         NOME ALUNO       TIPO PAR  DATA PAGTO    VALOR  DETALHE"));
    const QStringList linhas{
        " Data de vencimento: 10/12/2011",
        "",
        " 00010 JOSE PAI          ANA SOUZA       1S P   12  05/03/2012   400,00  Banco",
        "",
        " Total: R$ 400,00                      Total do ano de 2011:R$ 400,00",
        "",
        " Data de vencimento: 10/02/2012",
        "",
        " 00010 JOSE PAI          ANA SOUZA       1S P   02  06/03/2012   400,00  Cheque",
        " 00011 JOSE PAI          BRUNO LIMA      1S P   02  07/03/2012   380,00",
        "",
        " Total: R$ 780,00",
        "",
        " Data de vencimento: 01/03/2012",
        "",
        " 00011 JOSE PAI          BRUNO LIMA      1S R   71  08/03/2012   100,00",
        "",
        " Total: R$ 100,00",
        "",
        " Data de vencimento: 10/03/2012",
        "",
        " 00010 JOSE PAI          ANA SOUZA       1S P   03  10/03/2012   400,00 Banco Cheque",
        "",
        " Total: R$ 400,00",
        "",
        " Data de vencimento: 10/04/2012",
        "",
        " 00010 JOSE PAI          ANA SOUZA       1S P   04  11/03/2012   400,00",
        "",
        " Total: R$ 400,00",
        "",
        "                                       Total do ano de 2012:R$ 1.680,00",
        "",
        "                                                 Total Geral: 2.080,00"};
    // Here the payment of -5 and the missing one print 400,00, unlike in the layout by student.
    // The 2012 total is 780 + 100 + 400 + 400 = 1.680,00, and with the 400,00 of 2011 the list
    // closes at 2.080,00. A year's total comes when the next date belongs to another year, or at
    // the end of the list.
    EXPECT_EQ(p.mid(10, linhas.size()), linhas);
}

TEST_F(RelacoesDePagamento, DifferencesLayoutListsOnlyWhatWasPaidOtherwise)
{
    FiltroDaRelacao f = marco();
    f.porVencimento = false;
    // P12 and R71 will be absent because they were paid as billed, 400 and 100.
    const QStringList p = imprime(*financeiro::buscaRelacaoDePagamentos(f), LayoutDaRelacao::Diferencas);
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE DIFERENCAS MENSAIS"));
    EXPECT_EQ(p[4], QStringLiteral(" VALOR PAGO DIFERENTE DO VALOR DO TITULO    DATA DE EMISSAO: 02/04/2012 08:30"));
    const QStringList linhas{
        " 00010 JOSE PAI             10/02/2012 06/03/2012 400,00    0,00      3333-4444",
        "                            10/03/2012 10/03/2012 400,00    -5,00     3333-4444",
        "                            10/04/2012 11/03/2012 400,00    0,00      3333-4444",
        " 00011                      10/02/2012 07/03/2012 400,00 5% 380,00    3333-4444",
        "",
        "",
        "                                                  1.600,00  375,00"};
    // Title values add up to 4 x 400 = 1.600,00 and payments to 0 - 5 + 0 + 380 = 375,00. A
    // missing payment prints as 0,00 and a negative one keeps its sign; in this layout the class
    // fee never takes the place of a payment.
    EXPECT_EQ(p.mid(10, linhas.size()), linhas);
}

TEST_F(RelacoesDePagamento, BankEditionNamesTheStudentAndTaxNumber)
{
    FiltroDaRelacao f = marco();
    f.comBanco = true;
    // With a bank, the payer's column gives way to the student's name and tax number, and the
    // class is printed next to the series, as in 1SA.
    const QStringList p = imprime(*financeiro::buscaRelacaoDePagamentos(f), LayoutDaRelacao::PorVencimento, true);
    EXPECT_EQ(p[3], QStringLiteral(" RELACAO DE PAGAMENTOS Itau                 DATA DE EMISSAO: 02/04/2012 08:30"));
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME ALUNO           CPF           TIPO PAR  DATA PAGTO    VALOR  DETALHE"));
    EXPECT_EQ(p[11], QStringLiteral(" 00010 ANA SOUZA         123.456.789-00 1SA P   12  05/03/2012   400,00  Banco"));
    f.porVencimento = false;
    // The last argument switches the amounts to net values: the payment of 0 now prints 0,00 where
    // the layout by student showed the class fee.
    const QStringList liquidos = imprime(*financeiro::buscaRelacaoDePagamentos(f), LayoutDaRelacao::PorAluno, true, true);
    EXPECT_EQ(liquidos[9], QStringLiteral(" 00010 ANA SOUZA         123.456.789-00       10/02/2012  06/03/2012     0,00"));
    EXPECT_EQ(liquidos[16], QStringLiteral("                                                             Total: 398,00"));
}

TEST_F(RelacoesDePagamento, SettlementsListShowsOnlyAmountsPaid)
{
    // The kind goes into the heading and into the search separately, so both calls must receive
    // the same letter.
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDasBaixas(QStringLiteral("A"));
    c.escola = QStringLiteral("ESCOLA TESTE");
    c.inicio = QDate(2012, 3, 1);
    c.fim = QDate(2012, 3, 31);
    c.emissao = QDateTime(QDate(2012, 4, 2), QTime(8, 30));
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeBaixas(t, *financeiro::buscaPagamentosPorBaixa(baixas("A")), c, series());
    const QStringList p = t.linhasDaPagina(1);
    EXPECT_EQ(p[6], QStringLiteral(" RGM   NOME ALUNO                         TIPO PAR  DATA PAGTO    VALOR  DETALHE"));
    const QStringList linhas{
        " Data de vencimento: 10/12/2011",
        "",
        " 00010 ANA SOUZA                        1SA  P  12  05/03/2012   400,00  Banco",
        "",
        " Total: R$ 400,00                      Total do ano de 2011:R$ 400,00",
        "",
        " Data de vencimento: 10/03/2012",
        "",
        " 00010 ANA SOUZA                        1SA  P  03  10/03/2012          Banco Cheque",
        "",
        " Total: R$ 0,00",
        "",
        "                                       Total do ano de 2012:R$ 0,00",
        "",
        "                                                 Total Geral: 400,00"};
    // The title paid at -5 is listed with an empty amount and adds 0,00, so its day and the year
    // 2012 both total 0,00 and the list ends at 400,00.
    EXPECT_EQ(p.mid(9, linhas.size()), linhas);
}

TEST_F(RelacoesDePagamento, LongListsBreakPagesAndRepeatTheHeader)
{
    financeiro::Linhas linhas;
    // Sixty equal rows, more than one page holds, are made in memory so that paging is tested
    // without a search.
    for (int i = 0; i < 60; ++i)
        linhas << financeiro::Linha{{"CARNUMMAT", "00010"}, {"ALUMAERES", "P"}, {"RESNOMPAI", "JOSE"},
                                    {"CARDATVEN", QDate(2012, 3, 10)}, {"CARDATPAG", QDate(2012, 3, 10)},
                                    {"CARVALPAG", 10.0}};
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDaRelacao(LayoutDaRelacao::PorAluno, false, {});
    c.escola = QStringLiteral("ESCOLA TESTE");
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    financeiro::imprimeRelacaoDePagamentos(t, linhas, LayoutDaRelacao::PorAluno, c, series(), false, false);
    ASSERT_EQ(t.paginas(), 2);
    EXPECT_EQ(t.linha(1, 57).left(7), QStringLiteral("       "));  // 48th row, no RGM
    EXPECT_EQ(t.linha(2, 2).right(7), QStringLiteral("PAG.: 2"));
    // The student is still the same after the break, so the new page does not repeat number and
    // name.
    EXPECT_TRUE(t.linha(2, 10).startsWith(QStringLiteral("                                              10/03/2012")));
    EXPECT_EQ(t.linha(2, 23), QStringLiteral("                                                             Total: 600,00"));
}

TEST_F(RelacoesDePagamento, ExportWritesTheSpreadsheetFileExactly)
{
    FiltroDaRelacao f = marco();
    f.comBanco = true;
    // The flag adds four columns after the parcel: tax number, series, class and bank. Lines end
    // in CR LF and dates are written day first. Amounts are raw, without the substitutions of the
    // printed layouts: a payment of 0 is written as 0, a missing one as an empty field, and -5
    // unchanged.
    ASSERT_TRUE(financeiro::exportaRelacao(*financeiro::buscaRelacaoDePagamentos(f), true, pasta.caminho()));
    EXPECT_EQ(pasta.le(QStringLiteral("relcarpag.txt")),
              QByteArray("RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
                         "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela;cpf;serie;turma;banco\r\n"
                         "00010;JOSE PAI;MARIA MAE;ANA SOUZA;P;A;10/12/2011;05/03/2012;400;400;400;0;12;123.456.789-00;1S;A;341\r\n"
                         "00010;JOSE PAI;MARIA MAE;ANA SOUZA;P;M;10/02/2012;06/03/2012;400;400;0;0;02;123.456.789-00;1S;A;341\r\n"
                         "00011;JOSE PAI;MARIA MAE;BRUNO LIMA;P;M;10/02/2012;07/03/2012;400;400;380;5;02;123.456.789-00;1S;A;237\r\n"
                         "00011;JOSE PAI;MARIA MAE;BRUNO LIMA;R;M;01/03/2012;08/03/2012;400;100;100;0;71;123.456.789-00;1S;A;\r\n"
                         "00010;JOSE PAI;MARIA MAE;ANA SOUZA;P;A;10/03/2012;10/03/2012;400;400;-5;0;03;123.456.789-00;1S;A;\r\n"
                         "00010;JOSE PAI;MARIA MAE;ANA SOUZA;P;M;10/04/2012;11/03/2012;400;400;;0;04;123.456.789-00;1S;A;\r\n"));
    FiltroDaRelacao g = marco();
    // One day, 7 March, leaves a single payment. The file must then hold that row alone, so a
    // second export replaces the first and does not append to it.
    g.inicio = g.fim = QDate(2012, 3, 7);
    ASSERT_TRUE(financeiro::exportaRelacao(*financeiro::buscaRelacaoDePagamentos(g), false, pasta.caminho()));
    EXPECT_EQ(pasta.le(QStringLiteral("relcarpag.txt")),
              QByteArray("RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
                         "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela \r\n"
                         "00011;JOSE PAI;MARIA MAE;BRUNO LIMA;P;M;10/02/2012;07/03/2012;400;400;380;5;02\r\n"));
}

TEST_F(RelacoesDePagamento, WindowSearchesPreviewsAndExports)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("ESCOLA TESTE");
    registraJanelasReportsFinance();
    for (const char* classe : {"Tfrm_Pag_Pelud", "Tfrm_Pag_qb", "Tfrm_Pag_PeludM"})
        EXPECT_TRUE(FormRegistry::disponivel(QString::fromLatin1(classe))) << classe;
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Tfrm_Pag_Pelud"), nullptr));
    janela->show();
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    auto* visualizar = filho<QPushButton>(janela.get(), "btVis");
    EXPECT_TRUE(visualizar->isHidden());
    // The shortcuts are sent to the window itself, so this path depends on its key handling and
    // not on a button click. The preview button appears only once F5 has found rows.
    QTest::keyClick(janela.get(), Qt::Key_F5);
    ASSERT_FALSE(visualizar->isHidden());
    // Collects the jobs the window prints, so it has to exist before the key is pressed.
    matricial::CapturaDeImpressao captura;
    QTest::keyClick(janela.get(), Qt::Key_F6);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    // Once printed, the result is gone and the button with it; printing again takes another
    // search.
    EXPECT_TRUE(visualizar->isHidden());
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(p[1], QStringLiteral(" ESCOLA TESTE                                                        PAG.: 1"));
    EXPECT_EQ(p[9], QStringLiteral(" Data de vencimento: 10/12/2011"));

    filho<QCheckBox>(janela.get(), "CBarq")->setChecked(true);
    QTest::keyClick(janela.get(), Qt::Key_F5);  // the print does what the search read: search again
    QTest::keyClick(janela.get(), Qt::Key_F7);  // the export instead of the pages
    // Still one job: the export went to the file and produced no pages.
    EXPECT_EQ(captura.trabalhos.size(), 1);
    EXPECT_TRUE(pasta.le(QStringLiteral("relcarpag.txt")).startsWith("RGM ; NOME DO pai"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Exportação Finalizada"));
    QTest::keyClick(janela.get(), Qt::Key_F6);  // the export used the result: a new search is needed
    EXPECT_EQ(captura.trabalhos.size(), 1);

    // No payment falls in March 2013, so this search must end in the message and leave the preview
    // button hidden.
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2013, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2013, 3, 31));
    QTest::keyClick(janela.get(), Qt::Key_F5);
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Busca"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_TRUE(visualizar->isHidden());
}

TEST_F(RelacoesDePagamento, SettlementsWindowPrintsTheChosenKind)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Tfrm_Pag_PeludM"), nullptr));
    ASSERT_TRUE(janela);
    janela->show();
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    // In this window rb2 chooses the automatic settlements, as the heading checked below shows.
    filho<QRadioButton>(janela.get(), "rb2")->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btBuscar"), Qt::LeftButton);
    matricial::CapturaDeImpressao captura;
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btImp"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_FALSE(captura.ultimo().visualizar());
    EXPECT_TRUE(captura.ultimo().linha(1, 4).startsWith(QStringLiteral(" RELACAO DE PAGAMENTO DAS BAIXAS AUTOMATICAS")));

    // The heading names the kind the rows were searched for, whatever the radio says at print time.
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btBuscar"), Qt::LeftButton);
    // Changed after the search on purpose. The search before it is needed because the first print
    // used up the earlier rows.
    filho<QRadioButton>(janela.get(), "rb1")->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(janela.get(), "btVis"), Qt::LeftButton);
    ASSERT_EQ(captura.trabalhos.size(), 2);
    EXPECT_TRUE(captura.ultimo().linha(1, 4).startsWith(QStringLiteral(" RELACAO DE PAGAMENTO DAS BAIXAS AUTOMATICAS")));
}

// A page header says what the search read: boxes changed after the search
// (another bank, period, series, order) title nothing of the rows found.
TEST_F(RelacoesDePagamento, TheHeaderSaysWhatTheSearchRead)
{
    sessao().UnidadeAtual = QStringLiteral("01");
    registraJanelasReportsFinance();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("Tfrm_Pag_qb"), nullptr));
    ASSERT_TRUE(janela);
    janela->show();
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2012, 3, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2012, 3, 31));
    filho<QComboBox>(janela.get(), "cbSer")->setCurrentText(QStringLiteral("1S"));
    filho<QComboBox>(janela.get(), "cbTur")->setCurrentText(QStringLiteral("A"));
    // In this window rb2 leads to the Bradesco heading; rb1, chosen after the search, must not
    // show in it.
    filho<QRadioButton>(janela.get(), "rb2")->setChecked(true);
    QTest::keyClick(janela.get(), Qt::Key_F5);
    ASSERT_FALSE(filho<QPushButton>(janela.get(), "btVis")->isHidden());

    // The boxes behind the header are all changed between search and print, so a header built from
    // them at print time would fail on bank, period, series and class.
    filho<QRadioButton>(janela.get(), "rb1")->setChecked(true);
    filho<QRadioButton>(janela.get(), "ckbPag")->setChecked(true);
    filho<QDateEdit>(janela.get(), "dtpIni")->setDate(QDate(2013, 1, 1));
    filho<QDateEdit>(janela.get(), "dtpFin")->setDate(QDate(2013, 1, 31));
    filho<QComboBox>(janela.get(), "cbSer")->setCurrentText(QString());
    filho<QComboBox>(janela.get(), "cbTur")->setCurrentText(QString());
    matricial::CapturaDeImpressao captura;
    QTest::keyClick(janela.get(), Qt::Key_F6);
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList p = captura.ultimo().linhasDaPagina(1);
    EXPECT_TRUE(p[3].startsWith(QStringLiteral(" RELACAO DE PAGAMENTOS Bradesco"))) << p[3].toStdString();
    EXPECT_TRUE(p[4].startsWith(QStringLiteral(" PAGTO INICIAL: 01/03/2012")) && p[4].contains(QStringLiteral("PAGTO FINAL: 31/03/2012")))
        << p[4].toStdString();
    EXPECT_TRUE(p[5].startsWith(QStringLiteral(" SERIE: 1a. Serie")) && p[5].contains(QStringLiteral("TURMA: A")))
        << p[5].toStdString();
    // The rows are by due date, as searched: the due-date layout.
    EXPECT_TRUE(p.join(QLatin1Char('\n')).contains(QStringLiteral("Data de vencimento: 10/02/2012")));
}

namespace {

// Parcel by parcel, 30 students of 24 paid parcels each at a fee in the millions (a total of
// 917.999.992,80), every text at its column's full width: a 50-character
// name, a 200-character third payer, a 15-digit phone, an 11-digit nosso
// número.
financeiro::Linhas titulosLargos()
{
    financeiro::Linhas linhas;
    // Parcel is the outer loop because the layout by parcel closes a group whenever the parcel
    // changes. Each group then has 30 rows, and 30 x 1.274.999,99 = 38.249.999,70 is the group
    // total expected later.
    for (int parcela = 1; parcela <= 24; ++parcela)
        for (int aluno = 0; aluno < 30; ++aluno) {
            // Parcels 13 to 24 go round to January again, parcel 13 giving 12 % 12 + 1 = 1, so
            // each due date is shared by 60 titles and all of them stay inside 2026.
            const QDate vencimento(2026, (parcela - 1) % 12 + 1, 10);
            linhas << financeiro::Linha{
                {"CARNUMMAT", QStringLiteral("%1").arg(100 + aluno, 5, 10, QLatin1Char('0'))},
                {"CARVALCAR", 1275000.0},
                {"CARVALPAG", 1274999.99},
                {"CARVALLIQ", 1274999.99},
                {"CARVALMUL", 1275000.0},
                {"VALREC", 2550000.0},
                {"CLAVALIND", 1275000.0},
                {"CARPERDES", 10.0},
                {"CARDATVEN", vencimento},
                {"CARDATPAG", vencimento.addDays(-1)},
                {"CARTIPPAG", QStringLiteral("P")},
                {"CARNUMPAR", QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'))},
                {"CARTIPBAI", QStringLiteral("M")},
                {"CARCHEQUE", QStringLiteral("S")},
                {"CARNOSSO", QStringLiteral("12345678901")},
                {"ALUNOMALU", largos::texto(50, QStringLiteral("ALUNO "))},
                {"ALUMAERES", aluno % 2 ? QStringLiteral("T") : QStringLiteral("P")},
                {"RESNOMPAI", largos::texto(40, QStringLiteral("PAI "))},
                {"RESNOMMAE", largos::texto(40, QStringLiteral("MÃE "))},
                {"RESNOMTER", largos::texto(200, QStringLiteral("TERCEIRO "))},
                {"RESNUMTEL", QStringLiteral("(011) 9876-5432")},
                {"RESCPF", QStringLiteral("123.456.789-0123")},
                {"HISTIPTUR", QStringLiteral("A")},
                {"HISNUMSER", QStringLiteral("1S")},
                {"ALUNUMCOD", QStringLiteral("%1").arg(aluno / 2)},
            };
        }
    return linhas;
}

// The payments list takes SQL records where the other layouts take Linhas, so the same data is
// converted and both are tested on equal terms.
QList<QSqlRecord> comoRegistros(const financeiro::Linhas& linhas)
{
    QList<QSqlRecord> registros;
    for (const financeiro::Linha& l : linhas) {
        QSqlRecord r;
        for (auto i = l.constBegin(); i != l.constEnd(); ++i) {
            // The field is declared with the type of its value, so the record carries numbers as
            // numbers and dates as dates, as a query would.
            QSqlField f(i.key(), i.value().metaType());
            f.setValue(i.value());
            r.append(f);
        }
        registros << r;
    }
    return registros;
}

}  // namespace

// Every layout of the payments lists, on the widest data a school can type:
// each prints its whole text, nothing past the page, nothing over another
// text, the amounts and totals whole.
TEST(RelacoesDePagamentoNaLarguraMaxima, CadaLayoutImprimeTudo)
{
    using financeiro::CabecalhoDaRelacao;
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const financeiro::Linhas linhas = titulosLargos();
    const QList<QSqlRecord> registros = comoRegistros(linhas);
    const QDateTime emissao(QDate(2026, 12, 13), QTime(8, 0));
    financeiro::SeriesDosAlunos series;
    // The 30 student numbers come round 24 times, once for each parcel, with the same series and
    // class each time.
    for (const financeiro::Linha& l : linhas)
        series.insere(QStringLiteral("2026"), listas::texto(l, "CARNUMMAT"), QStringLiteral("1S"), QStringLiteral("A"));
    // Each call works on its own copy, so the cases below share these settings without sharing a
    // heading. It runs when a case prints, not when the table is built.
    auto cabecalho = [&](CabecalhoDaRelacao c) {
        c.escola = escola;
        c.inicio = QDate(2026, 1, 1);
        c.fim = QDate(2026, 12, 31);
        c.serie = QStringLiteral("1S");
        c.turma = QStringLiteral("A");
        c.emissao = emissao;
        return c;
    };
    const financeiro::CabecalhoDePagamentos lista{escola, QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("1S"),
                                                  QStringLiteral("A"), emissao, 1};
    // The heading for model 2 differs from the first one in this field alone.
    financeiro::CabecalhoDePagamentos lista2 = lista;
    lista2.modelo = 2;
    const QString valor = QStringLiteral("1.274.999,99");
    const QString total = QStringLiteral("917.999.992,80");
    using Imprime = std::function<void(matricial::Trabalho&)>;
    using financeiro::LayoutDaRelacao;
    using financeiro::LayoutDePagamentos;
    // Each case pairs a layout with the texts its pages must contain. The totals follow from 720
    // titles: billed 720 x 1.275.000,00 = 918.000.000,00 and paid 720 x 1.274.999,99 =
    // 917.999.992,80. The lambdas hold references to the locals above, so they may run only inside
    // this test.
    const QList<std::tuple<const char*, Imprime, QStringList>> casos{
        {"por aluno",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeRelacaoDePagamentos(t, linhas, LayoutDaRelacao::PorAluno,
                                                    cabecalho(financeiro::cabecalhoDaRelacao(LayoutDaRelacao::PorAluno, false, {})),
                                                    series, false, false);
         },
         {valor, QStringLiteral("Total: ") + total}},
        {"por aluno, com banco",
         [&](matricial::Trabalho& t) {
             // The two flags at the end ask for net amounts and for the bank edition. The net
             // value equals the paid one in this data, so the expected total does not change.
             financeiro::imprimeRelacaoDePagamentos(
                 t, linhas, LayoutDaRelacao::PorAluno,
                 cabecalho(financeiro::cabecalhoDaRelacao(LayoutDaRelacao::PorAluno, true, QStringLiteral("237"))), series,
                 true, true);
         },
         {valor, QStringLiteral("Total: ") + total}},
        {"por vencimento",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeRelacaoDePagamentos(
                 t, linhas, LayoutDaRelacao::PorVencimento,
                 cabecalho(financeiro::cabecalhoDaRelacao(LayoutDaRelacao::PorVencimento, false, {})), series, false, false);
         },
         {valor + QStringLiteral(" Cheque"), QStringLiteral("Total Geral: ") + total}},
        {"por vencimento, com banco",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeRelacaoDePagamentos(
                 t, linhas, LayoutDaRelacao::PorVencimento,
                 cabecalho(financeiro::cabecalhoDaRelacao(LayoutDaRelacao::PorVencimento, true, QStringLiteral("341"))),
                 series, false, true);
         },
         {valor + QStringLiteral(" Cheque"), QStringLiteral("Total Geral: ") + total}},
        {"diferenças",
         [&](matricial::Trabalho& t) {
             // Each title was paid one cent short, so all 720 count as differences and both totals
             // cover the whole data.
             financeiro::imprimeRelacaoDePagamentos(
                 t, linhas, LayoutDaRelacao::Diferencas,
                 cabecalho(financeiro::cabecalhoDaRelacao(LayoutDaRelacao::Diferencas, false, {})), series, false, false);
         },
         {QStringLiteral("1.275.000,00 ") + valor + QStringLiteral(" (011) 9876-5432"), QStringLiteral("10%"),
          QStringLiteral("918.000.000,00 ") + total}},
        {"modelo 1 por aluno",
         [&](matricial::Trabalho& t) { financeiro::imprimePagamentos(t, registros, LayoutDePagamentos::PorAluno, lista, false); },
         {valor, QStringLiteral("Total: ") + total}},
        {"modelo 2 por parcela",
         [&](matricial::Trabalho& t) { financeiro::imprimePagamentos(t, registros, LayoutDePagamentos::PorParcela, lista2, true); },
         {valor, QStringLiteral("Total: R$ 38.249.999,70"), QStringLiteral("Total Geral: ") + total}},
        {"modelo 1 diferenças",
         [&](matricial::Trabalho& t) { financeiro::imprimePagamentos(t, registros, LayoutDePagamentos::Diferencas, lista, false); },
         {QStringLiteral("1.275.000,00 ") + valor + QStringLiteral(" (011) 9876-5432"), QStringLiteral("10%"),
          QStringLiteral("918.000.000,00 ") + total}},
        {"por parcela, com quantidade",
         [&](matricial::Trabalho& t) {
             financeiro::imprimePorParcela(t, linhas, cabecalho(financeiro::cabecalhoDaEdicao(false)), true);
         },
         {valor, QStringLiteral("Qtd: 720 Total Geral: ") + total}},
        {"por aluno (Quelm)",
         [&](matricial::Trabalho& t) {
             financeiro::imprimePorAlunoQuelm(t, linhas, cabecalho(financeiro::cabecalhoDaEdicao(false)));
         },
         {valor, QStringLiteral("Total: ") + total}},
        {"diferenças (Quelm)",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeDiferencasDaEdicao(t, linhas, cabecalho(financeiro::cabecalhoDaEdicao(true)));
         },
         {QStringLiteral("918.000.000,00 ") + total}},
        {"por família",
         [&](matricial::Trabalho& t) {
             financeiro::imprimePorFamilia(t, linhas, cabecalho(financeiro::cabecalhoDaEdicao(false)));
         },
         {valor + QStringLiteral(" P"), QStringLiteral("Qtd: 720 Total: ") + total}},
        {"no vencimento",
         [&](matricial::Trabalho& t) {
             // The period spans the twelve due dates and their payments one day earlier, the first
             // on 9 January, so no title falls outside. Planned minus paid is 720 x 0,01 = 7,20.
             financeiro::imprimeNoVencimento(t, linhas, cabecalho(financeiro::cabecalhoNoVencimento(QStringLiteral("P"))),
                                             QDate(2026, 1, 1), QDate(2026, 12, 31));
         },
         {valor + QStringLiteral(" P"), QStringLiteral("Vr.prev. : 918.000.000,00 Dif.: 7,20 Qtd pago: 720 Total pago: ") + total}},
        {"nosso número",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeNossoNumero(t, linhas, cabecalho(financeiro::cabecalhoDoNossoNumero()));
         },
         {QStringLiteral("12345678901 ") + valor, QStringLiteral("Total: ") + total}},
    };
    for (const auto& [nome, imprime, textos] : casos) {
        // A new job for each case, so that no text left by the layout before can satisfy the
        // check.
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprime(t);
        // The school name is expected of each layout as well. Comparing with an empty list, and
        // not just testing for emptiness, makes a failure print the entries found.
        EXPECT_EQ(largos::faltas(t, QStringList{escola} + textos), QStringList()) << nome;
    }
}

// One student's position with amounts in the millions under the widest
// school and student names.
// A discount of every decimal the "% Desconto" box takes prints as its
// field's text with a decimal comma ("33,33%"), whole, and never over the
// amount paid at column 61: a percentage too wide for its room beside the
// title value goes on the next line, under its place.
TEST(DescontoDasDiferencas, ImprimeComVirgulaESemPassarPorCimaDoValorPago)
{
    using financeiro::LayoutDaRelacao;
    using financeiro::LayoutDePagamentos;
    const QDateTime emissao(QDate(2026, 12, 13), QTime(8, 0));
    // The values run from no decimals to four: 5 prints as 5% without a comma, and 33.3333 keeps
    // all its digits.
    for (const auto& [desconto, texto] : {std::pair{5.0, "5%"}, {10.0, "10%"}, {12.5, "12,5%"}, {33.33, "33,33%"},
                                          {66.67, "66,67%"}, {99.99, "99,99%"}, {33.3333, "33,3333%"}}) {
        // The payment of 10,01 matches no other amount in the row, which lets the search below
        // find the paid column by its text.
        const financeiro::Linhas linhas{financeiro::Linha{
            {"CARNUMMAT", QStringLiteral("00010")}, {"CARVALCAR", 400.0}, {"CARVALPAG", 10.01}, {"CLAVALIND", 400.0},
            {"CARPERDES", desconto}, {"CARDATVEN", QDate(2026, 3, 10)}, {"CARDATPAG", QDate(2026, 3, 9)},
            {"CARTIPPAG", QStringLiteral("P")}, {"CARNUMPAR", QStringLiteral("03")}, {"CARTIPBAI", QStringLiteral("M")},
            {"ALUNOMALU", QStringLiteral("ANA")}, {"ALUMAERES", QStringLiteral("P")}, {"RESNOMPAI", QStringLiteral("JOSE")},
            {"RESNUMTEL", QStringLiteral("3333-4444")}, {"HISNUMSER", QStringLiteral("1S")}}};
        const QList<QSqlRecord> registros = comoRegistros(linhas);
        const financeiro::CabecalhoDePagamentos lista{QStringLiteral("ESCOLA"), QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {},
                                                      emissao, 1};
        financeiro::SeriesDosAlunos series;
        using Imprime = std::function<void(matricial::Trabalho&)>;
        // These layouts come from different functions but are held to the same column and format
        // for the percentage.
        const QList<std::pair<const char*, Imprime>> layouts{
            {"lista de pagamentos",
             [&](matricial::Trabalho& t) { financeiro::imprimePagamentos(t, registros, LayoutDePagamentos::Diferencas, lista, false); }},
            {"relação de pagamentos",
             [&](matricial::Trabalho& t) {
                 financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDaRelacao(LayoutDaRelacao::Diferencas, false, {});
                 c.escola = QStringLiteral("ESCOLA");
                 c.emissao = emissao;
                 financeiro::imprimeRelacaoDePagamentos(t, linhas, LayoutDaRelacao::Diferencas, c, series, false, false);
             }},
            {"baixas manuais",
             [&](matricial::Trabalho& t) {
                 financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDasBaixasManuais();
                 c.escola = QStringLiteral("ESCOLA");
                 c.emissao = emissao;
                 financeiro::imprimeBaixasManuais(t, linhas, c);
             }},
        };
        for (const auto& [nome, imprime] : layouts) {
            matricial::Trabalho t(matricial::formato66x80());
            t.abre();
            imprime(t);
            // Pages count from 0 here, while linhasDaPagina and linha start at 1. The texts are
            // read with their positions, since a joined line would hide one lying over another.
            const QList<matricial::Texto>& textos = t.pagina(0).textos;
            const auto percentual = std::find_if(textos.begin(), textos.end(), [](const matricial::Texto& x) {
                return x.texto.endsWith(QLatin1Char('%'));
            });
            const auto pago = std::find_if(textos.begin(), textos.end(), [](const matricial::Texto& x) {
                return x.texto == QLatin1String("10,01");
            });
            // Both iterators are dereferenced below, so a text that was not found has to stop the
            // test here.
            ASSERT_NE(percentual, textos.end()) << nome << " " << texto;
            ASSERT_NE(pago, textos.end()) << nome << " " << texto;
            EXPECT_EQ(percentual->texto, QString::fromUtf8(texto)) << nome;
            // The column stays at 58 even when the percentage goes to the next line.
            EXPECT_EQ(percentual->coluna, 58) << nome << " " << texto;
            // At normal width 33,33% would take columns 58 to 63 and run into the payment at 61.
            // Sharing the line is allowed only if, with condensed type counted, the percentage
            // ends before the payment starts.
            EXPECT_TRUE(percentual->linha != pago->linha
                        || matricial::colunaAposCondensado(t, percentual->coluna, percentual->texto) < pago->coluna)
                << nome << ": " << texto << " passa por cima do valor pago";
        }
    }
}

TEST(PosicaoMatricialNaLarguraMaxima, ImprimeTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    // The first 24 rows are parcel 1 of 24 students, not 24 parcels of one. They serve for their
    // widths and totals: 24 x 1.275.000,00 = 30.600.000,00 billed and 24 x 1.274.999,99 =
    // 30.599.999,76 paid.
    const QList<QSqlRecord> registros = comoRegistros(titulosLargos().mid(0, 24));
    // The printing function below is given no job to write into, so the capture must be in place
    // first to obtain its pages.
    matricial::CapturaDeImpressao captura;
    financeiro::imprimePosicaoMatricial(registros, QStringLiteral("2026"), escola, true,
                                        QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    EXPECT_EQ(largos::faltas(captura.ultimo(),
                             {escola + QStringLiteral(" PAG. 1"), largos::texto(50, QStringLiteral("ALUNO ")) + QStringLiteral(" Série: 1S"),
                              QStringLiteral("P 10/01/2026 09/01/2026 1.275.000,00 1.274.999,99 1.275.000,00 2.550.000,00 1.274.999,99 M"),
                              QStringLiteral("Total 30.600.000,00 30.599.999,76 30.600.000,00 61.200.000,00 30.599.999,76")}),
              QStringList());
}

// A title without value stands for the class fee's share its discount
// names, worked exactly and rounded once: 100,26 x 1,9998 % = 2,00499948,
// 2,00 (2,0050 if held to 1/10,000 first).
TEST(ValoresDoTitulo, SemValorAParteDaClasseNoCentavo)
{
    // The title value is a null of type double, as an empty numeric column would give, so the type
    // is known while the amount is missing.
    const financeiro::Linha l{{"CARVALCAR", QVariant(QMetaType(QMetaType::Double))},
                              {"CLAVALIND", 100.26},
                              {"CARPERDES", 1.9998}};
    // Rounding 2,00499948 once gives 2,00, which is 200 cents; going through 2,0050 first would
    // end at 2,01.
    EXPECT_EQ(financeiro::valoresDoTitulo(l).titulo, db::Dinheiro::deCentavos(200));
}
