/*
 * Prints each finance list of payments from one small set of fees and checks that every total
 * checked is the sum of the amounts as its lines show them, cent by cent. The fixture enters the
 * fees once per test. Small helpers search, print into an in-memory job or build a graphic report,
 * and flatten either to plain lines, from which the amounts after a label are read. A table of
 * cases pairs each report with its label and expected amounts, and one loop runs them all. The
 * payments control is checked apart, from its computed tables instead of printed text.
 */
#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/ControleDePagamentos.h"
#include "reports/finance/IntegracaoContabil.h"
#include "reports/finance/ListaDeCheques.h"
#include "reports/finance/ListaDePagamentos.h"
#include "reports/finance/ListaParaContabilidade.h"
#include "reports/finance/MapaMatricial.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/PosicaoDePagamentos.h"
#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/RelacoesDasEdicoes.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "support/BancoDeTeste.h"

#include <QDate>
#include <QRegularExpression>
#include <functional>

// Three fees of 824,85 of one student, paid at the counter in March 2012 as
// older versions stored them: the first two late, "Valor Pago" left empty,
// so the unrounded amount to receive and fine were kept (841,3147 with
// 16,4647; 840,5149 with 15,6649); the third typed past the cent (840,1249).
// The lines print 841,31, 840,51 and 840,12, fines of 16,46 and 15,66: every
// total must add those (2.521,94 and 32,12), not the stored values (whose
// sums print 2.521,95 and 32,13).
class TotalDasLinhas : public BancoDeTeste {
protected:
    // The rows hang together by their codes: family 00001 is in XOVDRES, the student and the fees,
    // student 00010 in XOVDALU, XOVDHIS and the fees, and series 1S in XOVDCLA and XOVDHIS.
    // Changing one code alone breaks these links, and with them the reports that rely on them.
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // A fresh session, so that nothing set earlier in the process can sway what the reports
        // search or print.
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND, CLADESSER) "
                               "VALUES ('01', '1S', 1, 824.85, '1a SERIE')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL) "
                               "VALUES ('01', '00001', 'JOSE PAI', 'MARIA MAE', '3333-4444')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                               "VALUES ('01', '00010', '00001', 'ANA SOUZA', 'P')"));
        // Series 1S, class A and year 2012 are the values that the class map and the accountant's
        // list search by.
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                               "VALUES ('01', '2012', '00010', '1S', 'A')"));
        // Due on the 5th and paid on the 20th, so late; the amount paid is the fee plus the fine,
        // 824,85 + 16,4647 = 841,3147.
        titulo("03", QDate(2012, 3, 5), 841.3147, 16.4647);
        titulo("04", QDate(2012, 3, 6), 840.5149, 15.6649);
        // Due on the 26th and paid on the 20th, so on time and without a fine. Rounding cuts 0,47,
        // 0,49 and 0,49 of a cent from the three payments, 1,45 cents together, while rounding
        // their sum 2.521,9545 moves it up instead; that is why the two ways of adding differ by a
        // cent.
        titulo("05", QDate(2012, 3, 26), 840.1249, 0);
    }
    // Enters one settled fee of student 00010. Only the instalment, the due date, the amount paid
    // and the fine vary; the payment date is 20/03/2012 for each, so the due date alone decides
    // whether a fee is late.
    void titulo(const char* parcela, const QDate& vencimento, double pago, double multa)
    {
        // The bound values follow the order of the question marks, which skips CARVALCAR:
        // instalment, due date, paid, fine, payment date. The amounts go in with their four
        // decimals, since rounding them here would leave the tests nothing to tell apart. The 'M'
        // is the settlement type that the manual settlements case searches for.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMCOD, CARTIPPAG, CARNUMPAR, "
                               "CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARDATPAG, CARTIPBAI, CARCHEQUE) "
                               "VALUES ('01', '2012', '00010', '00001', 'P', ?, ?, 824.85, ?, ?, ?, 'M', 'S')"),
                {QString::fromLatin1(parcela), vencimento, pago, multa, QDate(2012, 3, 20)});
    }
};

namespace {

// The whole of March holds the three due dates as well as the payment date, so a search by either
// finds the same fees.
const QDate kInicio(2012, 3, 1);
const QDate kFim(2012, 3, 31);
const QString kUnidade = QStringLiteral("01");
const QString kAno = QStringLiteral("2012");

// The amounts ("2.521,94") that follow the label on the last line that holds
// it (a graphic page is one line); without a label, those of the last line
// that has any.
QStringList valoresDepoisDe(const QStringList& linhas, const QString& rotulo)
{
    // Two decimals after a comma are required, so dates, years, instalment numbers and counts of
    // students are passed over. The optional minus keeps the sign of a difference such as -47,39.
    static const QRegularExpression valor(QStringLiteral("-?[0-9][0-9.]*,[0-9]{2}"));
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        // Goes from the last line up, so a label that also appears in earlier subtotals yields the
        // final one. The first line found with the label decides: if no amount follows it there,
        // the result is empty and the search doesn't go on upwards.
        const qsizetype onde = rotulo.isEmpty() ? 0 : linhas[i].lastIndexOf(rotulo);
        if (onde < 0 || (rotulo.isEmpty() && !valor.match(linhas[i]).hasMatch()))
            continue;
        QStringList r;
        // Cuts the line after the label, so amounts printed to its left are left out.
        auto it = valor.globalMatch(linhas[i].mid(onde + rotulo.size()));
        while (it.hasNext())
            r << it.next().captured(0);
        return r;
    }
    // An empty list, which can't equal a case's expected amounts, so a missing label fails the
    // case.
    return {};
}

QStringList linhasDe(const matricial::Trabalho& t)
{
    QStringList r;
    // Pages of a job are numbered from 1, up to and including the last.
    for (int p = 1; p <= t.paginas(); ++p)
        r << t.linhasDaPagina(p);
    return r;
}

QStringList linhasDe(relatorio::Relatorio& r)
{
    const relatorio::Documento d = r.monta();
    QStringList linhas;
    // Joins a page's texts into one line so that a label and the amounts drawn beside it can be
    // found together. The space keeps a digit that ends one text from running into the amount that
    // starts the next.
    for (const auto& p : d.paginas)
        linhas << p.textos().join(QLatin1Char(' '));
    return linhas;
}

// Runs the given print function on a job of its own and returns the lines. The function is called
// before this returns, so callers can capture their local search results by reference.
QStringList impresso(const std::function<void(matricial::Trabalho&)>& imprime)
{
    matricial::Trabalho t(matricial::formato66x80());
    imprime(t);
    return linhasDe(t);
}

// Works for any filter type with the fields unidade, inicio and fim; the caller then sets what is
// particular to its own search.
template <class F>
F doPeriodo()
{
    F f;
    f.unidade = kUnidade;
    f.inicio = kInicio;
    f.fim = kFim;
    return f;
}

// Takes the heading by value and fills in that copy. Callers pass the filter they searched with,
// so heading and lines speak of the same period.
financeiro::CabecalhoDaRelacao cabecalho(financeiro::CabecalhoDaRelacao c, const listas::PeriodoETurma& busca)
{
    financeiro::preencheCabecalho(c, QStringLiteral("ESCOLA"), busca);
    return c;
}

QStringList relacao(financeiro::LayoutDaRelacao layout)
{
    auto f = doPeriodo<financeiro::FiltroDaRelacao>();
    // The search has to match the layout: by due date for each one except the list by student.
    f.porVencimento = layout != financeiro::LayoutDaRelacao::PorAluno;
    const auto linhas = financeiro::buscaRelacaoDePagamentos(f);
    const auto series = financeiro::SeriesDosAlunos::carrega(kUnidade, 2012);
    EXPECT_TRUE(linhas && series);
    return impresso([&](matricial::Trabalho& t) {
        financeiro::imprimeRelacaoDePagamentos(t, *linhas, layout, cabecalho(financeiro::cabecalhoDaRelacao(layout, false, {}), f),
                                               *series, false, false);
    });
}

QStringList pagamentos(financeiro::LayoutDePagamentos layout)
{
    auto f = doPeriodo<financeiro::FiltroDePagamentos>();
    f.modelo = 1;
    f.anoLetivo = kAno;
    // Only the layout by parcel asks for this search; the lists by student and of differences
    // share the other one.
    f.porParcela = layout == financeiro::LayoutDePagamentos::PorParcela;
    const auto linhas = financeiro::buscaPagamentos(f);
    EXPECT_TRUE(linhas.ok);
    return impresso([&](matricial::Trabalho& t) {
        financeiro::imprimePagamentos(t, linhas.linhas, layout, {QStringLiteral("ESCOLA"), kInicio, kFim, {}, {}, {}, 1}, false);
    });
}

// The search is common to the editions and depends on the edition set in the filter; the printing
// differs, so the caller hands it in.
QStringList daEdicao(financeiro::EdicaoDaRelacao edicao,
                     const std::function<void(matricial::Trabalho&, const financeiro::Linhas&,
                                              const financeiro::FiltroDaEdicao&)>& imprime)
{
    auto f = doPeriodo<financeiro::FiltroDaEdicao>();
    f.edicao = edicao;
    f.anoLetivo = kAno;
    const auto linhas = financeiro::buscaRelacaoDaEdicao(f);
    EXPECT_TRUE(linhas);
    return impresso([&](matricial::Trabalho& t) { imprime(t, *linhas, f); });
}

// One report and one label to check on it. The report is only searched and printed when imprime is
// called, and esperado holds the first amounts expected after the label; further ones on the line
// are ignored.
struct Caso {
    const char* relatorio;
    std::function<QStringList()> imprime;
    const char* rotulo;
    QStringList esperado;
};

}  // namespace

// Each list of payments prints the three amounts; each total is their sum
// as printed.
TEST_F(TotalDasLinhas, EachTotalAddsTheCentsItsLinesPrint)
{
    using financeiro::LayoutDaRelacao;
    using financeiro::LayoutDePagamentos;
    // A report appears twice when two of its totals are checked, and is then printed anew for
    // each. The fees themselves add up to 3 x 824,85 = 2.474,55, the first amount wherever a line
    // shows the value next to the amount paid.
    const Caso casos[] = {
        {"payments by due date", [] { return relacao(LayoutDaRelacao::PorVencimento); }, "Total do ano de 2012:",
         {"2.521,94"}},
        {"payments by due date", [] { return relacao(LayoutDaRelacao::PorVencimento); }, "Total Geral:", {"2.521,94"}},
        {"payments by student", [] { return relacao(LayoutDaRelacao::PorAluno); }, "Total:", {"2.521,94"}},
        {"payments' differences", [] { return relacao(LayoutDaRelacao::Diferencas); }, "", {"2.474,55", "2.521,94"}},
        {"manual settlements",
         [] {
             auto f = doPeriodo<financeiro::FiltroDeBaixas>();
             f.tipoDeBaixa = QStringLiteral("M");
             const auto linhas = financeiro::buscaPagamentosPorBaixa(f);
             const auto series = financeiro::SeriesDosAlunos::carrega(kUnidade, 2012);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeBaixas(t, *linhas, cabecalho(financeiro::cabecalhoDasBaixas(f.tipoDeBaixa), f), *series);
             });
         },
         "Total Geral:", {"2.521,94"}},
        {"payments list by student", [] { return pagamentos(LayoutDePagamentos::PorAluno); }, "Total:", {"2.521,94"}},
        {"payments list by parcel", [] { return pagamentos(LayoutDePagamentos::PorParcela); }, "Total Geral:",
         {"2.521,94"}},
        {"payments list's differences", [] { return pagamentos(LayoutDePagamentos::Diferencas); }, "",
         {"2.474,55", "2.521,94"}},
        {"manual settlements of the fees",
         [] {
             auto f = doPeriodo<financeiro::FiltroDoPeriodo>();
             f.anoLetivo = kAno;
             const auto linhas = financeiro::buscaBaixasManuais(f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeBaixasManuais(t, *linhas, cabecalho(financeiro::cabecalhoDasBaixasManuais(), f));
             });
         },
         "Total Valor Pago:", {"2.521,94"}},
        {"nosso número",
         [] {
             auto f = doPeriodo<financeiro::FiltroDoPeriodo>();
             f.anoLetivo = kAno;
             const auto linhas = financeiro::buscaNossoNumero(f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeNossoNumero(t, *linhas, cabecalho(financeiro::cabecalhoDoNossoNumero(), f));
             });
         },
         "Total:", {"2.521,94"}},
        {"cheques",
         [] {
             auto f = doPeriodo<financeiro::FiltroDeCheques>();
             f.anoLetivo = kAno;
             const auto linhas = financeiro::buscaPagamentosComCheque(f);
             // The cheques are loaded apart from the payments and matched when printing. The
             // fixture only marks the fees with 'S' and enters no cheque details, so the total
             // rests on the fees.
             const auto cheques = financeiro::ChequesDosTitulos::carrega(kUnidade, kAno);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeCheques(t, *linhas, *cheques, cabecalho(financeiro::cabecalhoDosCheques(), f), false);
             });
         },
         "Total:", {"2.521,94"}},
        {"Quelm edition by parcel",
         [] {
             return daEdicao(financeiro::EdicaoDaRelacao::Quelm, [](matricial::Trabalho& t, const financeiro::Linhas& l,
                                                                     const financeiro::FiltroDaEdicao& f) {
                 financeiro::imprimePorParcela(t, l, cabecalho(financeiro::cabecalhoDaEdicao(false), f), false);
             });
         },
         "Total Geral:", {"2.521,94"}},
        {"Osko edition by family",
         [] {
             return daEdicao(financeiro::EdicaoDaRelacao::Osko, [](matricial::Trabalho& t, const financeiro::Linhas& l,
                                                                    const financeiro::FiltroDaEdicao& f) {
                 financeiro::imprimePorFamilia(t, l, cabecalho(financeiro::cabecalhoDaEdicao(false), f));
             });
         },
         "Total: ", {"2.521,94"}},
        {"Osko edition on the due date",
         [] {
             return daEdicao(financeiro::EdicaoDaRelacao::OskoVencto, [](matricial::Trabalho& t,
                                                                          const financeiro::Linhas& l,
                                                                          const financeiro::FiltroDaEdicao& f) {
                 financeiro::imprimeNoVencimento(t, l, cabecalho(financeiro::cabecalhoNoVencimento({}), f), kInicio, kFim);
             });
         },
         // Expected 2.474,55, paid 2.521,94: 47,39 more.
         "Vr.prev. :", {"2.474,55", "-47,39", "2.521,94"}},
        {"accounting integration",
         [] {
             // This filter goes by month and school year, not by a range of dates, so it is filled
             // in by hand.
             financeiro::FiltroDaIntegracao f;
             f.unidade = kUnidade;
             f.anoLetivo = kAno;
             f.mes = 3;
             const auto linhas = financeiro::buscaIntegracao(f);
             // The rows are accumulated first and the printing gets only the result. The total is
             // paid plus fines, 2.521,94 + 32,12 = 2.554,06.
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeIntegracao(t, financeiro::acumulaIntegracao(*linhas, false, false),
                                               {kAno, QStringLiteral("ESCOLA"), QStringLiteral("03"), {}, false, false});
             });
         },
         // Paid by hand and fines.
         "Total Geral: ", {"2.554,06"}},
        {"accounting integration's level",
         [] {
             financeiro::FiltroDaIntegracao f;
             f.unidade = kUnidade;
             f.anoLetivo = kAno;
             f.mes = 3;
             const auto linhas = financeiro::buscaIntegracao(f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeIntegracao(t, financeiro::acumulaIntegracao(*linhas, false, false),
                                               {kAno, QStringLiteral("ESCOLA"), QStringLiteral("03"), {}, false, false});
             });
         },
         "E. Fundamental 1", {"2.521,94", "32,12", "0,00", "2.554,06"}},
        {"class map",
         [] {
             const financeiro::FiltroDoMapa f{kUnidade, kAno, QStringLiteral("1S"), QStringLiteral("A")};
             const auto alunos = financeiro::alunosDoMapa(f);
             // The titles are looked up for the students just found, so the two searches can't
             // change places.
             const auto mapa = financeiro::titulosDoMapa(alunos.linhas, f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeMapaMatricial(t, *mapa, f, QStringLiteral("ESCOLA"), {});
             });
         },
         "Total Geral:", {"2.521,94"}},
        {"class map's student",
         [] {
             const financeiro::FiltroDoMapa f{kUnidade, kAno, QStringLiteral("1S"), QStringLiteral("A")};
             const auto alunos = financeiro::alunosDoMapa(f);
             const auto mapa = financeiro::titulosDoMapa(alunos.linhas, f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeMapaMatricial(t, *mapa, f, QStringLiteral("ESCOLA"), {});
             });
         },
         "ANA SOUZA", {"2.521,94"}},
        {"accountant's list",
         [] {
             const financeiro::FiltroDaContabilidade f{kUnidade, kAno, QStringLiteral("1S"), QStringLiteral("A"), 3, false};
             const auto linhas = financeiro::buscaContabilidade(f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeContabilidade(t, *linhas, {QStringLiteral("03"), QStringLiteral("1S"), QStringLiteral("A"),
                                                               {}, kFim});
             });
         },
         "QUANTIDADE DE ALUNOS QUE PAGARAM:", {"2.521,94"}},
        {"accountant's list's fines",
         [] {
             // The fines are the two late fees' 16,46 + 15,66; the third fee has none.
             const financeiro::FiltroDaContabilidade f{kUnidade, kAno, QStringLiteral("1S"), QStringLiteral("A"), 3, false};
             const auto linhas = financeiro::buscaContabilidade(f);
             return impresso([&](matricial::Trabalho& t) {
                 financeiro::imprimeContabilidade(t, *linhas, {QStringLiteral("03"), QStringLiteral("1S"), QStringLiteral("A"),
                                                               {}, kFim});
             });
         },
         "QUANTIDADE DE ALUNOS COM MULTA:", {"32,12"}},
        {"student's position (dot matrix)",
         [] {
             // The student goes in as the number 10 here, while the graphic position below takes
             // the stored text 00010.
             const auto linhas = financeiro::titulosDaPosicaoMatricial(kUnidade, kAno, 10);
             // This report isn't handed a job to print on, so the capture has to exist before the
             // call and its last job is read afterwards.
             matricial::CapturaDeImpressao captura;
             financeiro::imprimePosicaoMatricial(linhas.linhas, kAno, QStringLiteral("ESCOLA"), false);
             return linhasDe(captura.ultimo());
         },
         // Value, net, fine, value plus fine, paid.
         "Total", {"2.474,55", "0,00", "32,12", "2.506,67", "2.521,94"}},
        {"student's position",
         [] {
             const auto aluno = financeiro::carregaAlunoDaPosicao(kUnidade, kAno, QStringLiteral("00010"));
             const auto linhas = financeiro::carregaTitulosDaPosicao(kUnidade, kAno, QStringLiteral("00010"), false);
             // The amount to receive is 2.474,55 + 32,12 = 2.506,67. The paid total is 15,27
             // higher because the third fee was paid as 840,12 instead of 824,85.
             auto r = financeiro::relatorioDaPosicao(*aluno, *linhas, false, kFim);
             return linhasDe(*r);
         },
         // Value, fine, to receive, paid.
         "Total:", {"2.474,55", "32,12", "2.506,67", "2.521,94"}},
        {"family's position",
         [] {
             const auto titulos = financeiro::titulosDaFamilia(kUnidade, kAno, QStringLiteral("00001"));
             relatorio::Relatorio r;
             financeiro::montaPosicaoDaFamilia(r, *titulos, kFim);
             return linhasDe(r);
         },
         "Total da Familia:", {"2.474,55", "32,12", "2.506,67", "2.521,94"}},
        {"family's position, the student",
         [] {
             // The family has a single child here, so the student's subtotal equals the family's
             // total.
             const auto titulos = financeiro::titulosDaFamilia(kUnidade, kAno, QStringLiteral("00001"));
             relatorio::Relatorio r;
             financeiro::montaPosicaoDaFamilia(r, *titulos, kFim);
             return linhasDe(r);
         },
         "Total do aluno:", {"2.474,55", "32,12", "2.506,67", "2.521,94"}},
    };
    for (const Caso& c : casos) {
        const QStringList linhas = c.imprime();
        // EXPECT lets the remaining cases run after one fails, and the failure shows the whole
        // print. Labels are read as UTF-8, so accented ones can be used.
        EXPECT_EQ(valoresDepoisDe(linhas, QString::fromUtf8(c.rotulo)).mid(0, c.esperado.size()), c.esperado)
            << c.relatorio << ", \"" << c.rotulo << "\"\n"
            << linhas.join(QLatin1Char('\n')).toStdString();
    }
}

// The payments control: PAGO is PAGO EM DIA plus PAGO DEPOIS, and TOTAL is
// PAGO plus NÃO PAGO, as printed.
TEST_F(TotalDasLinhas, ThePaymentsControlAddsTheCentsOfEachTitle)
{
    const auto titulos = financeiro::buscaControle(kUnidade, kAno, 3);
    ASSERT_TRUE(titulos);
    const financeiro::QuadrosDeControle q =
        financeiro::quadrosDeControle(financeiro::acumulaControle(*titulos, false), false);
    // Takes the first column of each of the six rows. value() gives an empty text where a row or
    // column is missing, so a shorter table fails the comparison instead of reading out of range.
    const QStringList geral{q.reais.value(0).value(0), q.reais.value(1).value(0), q.reais.value(2).value(0),
                            q.reais.value(3).value(0), q.reais.value(4).value(0), q.reais.value(5).value(0)};
    // On time is the third fee alone, 840,12; late are 841,31 + 840,51 = 1.681,82. With no fee
    // open, PAGO and TOTAL are both 2.521,94.
    EXPECT_EQ(geral, (QStringList{"2.521,94", "840,12", "1.681,82", "2.521,94", "0,00", "32,12"}));
}
