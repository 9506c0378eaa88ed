/*
 * Feeds hand-built records straight to the print functions of the financial lists, with no
 * database or window. The single test first prepares data that several cases share, then pairs
 * each list with a lambda that prints it into a given job and with the texts expected on paper.
 * The lambdas hold references to the local data, which works because the cases are checked before
 * the test body ends. As the rows of a list are identical, each expected total is one amount times
 * the number of rows.
 */
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Descontos.h"
#include "reports/finance/Faturamento.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/IntegracaoContabil.h"
#include "reports/finance/MapaMatricial.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "reports/finance/ResumoPorAluno.h"
#include "support/TextosLargos.h"

#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// QVariantMap keeps its keys sorted, so the fields end up in alphabetical order and not as the
// caller wrote them; readers must look them up by name, not by position. Each field takes the type
// of its value: a literal such as "00100" gives a text field, 50.0 a double one.
QSqlRecord registro(const QVariantMap& campos)
{
    QSqlRecord r;
    for (auto i = campos.cbegin(); i != campos.cend(); ++i) {
        QSqlField f(i.key(), i.value().metaType());
        f.setValue(i.value());
        r.append(f);
    }
    return r;
}

// The financial lists at the widest texts a school types (a school name of
// 60, a student of 50) and at fees of 1.275.000,00, whose day, class and
// school totals run to hundreds of millions: every text prints whole,
// within the page and clear of the texts beside it.
TEST(ListasFinanceirasMatriciais, NaLarguraMaximaDosDadosImprimemTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    const QDateTime agora(QDate(2026, 5, 20), QTime(14, 30));
    const double mensalidade = 1275000;
    // The two dates differ so that they can be told apart on paper: the payments of the summary
    // are expected with 10/03/2026, the due date.
    const QDate vencimento(2026, 3, 10), pagamento(2026, 3, 9);
    const int quantos = 120;  // 153.000.000,00 a day, a class, a school

    // The map: one student with parcels 1 to 13 paid.
    QList<QSqlRecord> parcelas;
    // Instalment numbers are text padded to two digits, "01" to "13". Thirteen payments of
    // 1.275.000,00 make the student's 16.575.000,00.
    for (int p = 1; p <= 13; ++p)
        parcelas << registro({{"CARNUMMAT", "00100"}, {"CARANOLET", "2026"}, {"CARNUMUNI", "01"},
                              {"CARDATPAG", pagamento}, {"CARVALPAG", mensalidade},
                              {"CARNUMPAR", QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'))}});
    const financeiro::AlunoDoMapa doMapa{
        registro({{"HISTIPTUR", "A"}, {"HISNUMMAT", "00100"}, {"HISANOLET", "2026"}, {"HISNUMSER", "9S"},
                  {"ALUNUMRES", "00100"}, {"ALUNUMMAT", "00100"}, {"ALUNOMALU", nome}}),
        parcelas};
    QList<financeiro::AlunoDoMapa> mapa;
    // Twenty copies of the student bring the general total to 20 x 16.575.000,00 = 331.500.000,00.
    for (int i = 0; i < 20; ++i)
        mapa << doMapa;

    // The cash closing, the due-date list, the discounts and the payments of
    // the summary: one row a title, as their searches return them.
    QList<financeiro::LinhaDeFechamento> fechamento, vendas;
    QList<QSqlRecord> titulos, descontos, pagos;
    for (int i = 0; i < quantos; ++i) {
        // One row serves both lists. Appending copies it, so the row in fechamento keeps its
        // 26-character name and its original venda, while the changes made afterwards reach just
        // the copy in vendas.
        financeiro::LinhaDeFechamento l;
        l.pagamento = pagamento;
        l.rgm = QStringLiteral("00100");
        l.nome = nome.left(26);
        l.autenticacao = QStringLiteral("123456");
        l.serieTurma = QStringLiteral("9SA");
        l.descricao = QStringLiteral("Mens.  Parc:03");
        l.valor = mensalidade;
        fechamento << l;
        l.venda = true;
        l.nome = nome.left(19);
        vendas << l;
        titulos << registro({{"CARNUMMAT", "00100"}, {"CARVALCAR", mensalidade}, {"CARVALPAG", mensalidade},
                             {"CARDATVEN", vencimento}, {"CARDATPAG", pagamento}, {"CARNUMPAR", "03"},
                             {"ALUNOMALU", nome}, {"ALUNUMMAT", "00100"}, {"HISTIPMAT", "N"}, {"HISNUMSER", "9S"},
                             {"HISTIPTUR", "A"}});
        // Half of 1.275.000,00 is 637.500,00, and 120 of these make 76.500.000,00. HISVALOR,
        // CLAVALIND and CARVALCAR hold the same amount, so the expected figures do not depend on
        // which of them a mode reads.
        descontos << registro({{"ALUNOMALU", nome}, {"ALUNUMMAT", "00100"}, {"HISNUMSER", "9S"}, {"HISTIPMAT", "N"},
                               {"PERDESDOANO", 50.0}, {"CARPERDES", 50.0}, {"HISVALOR", mensalidade},
                               {"CLAVALIND", mensalidade}, {"CARVALCAR", mensalidade}});
        // There is no CARVALPAG in these rows, so the amount printed for the summary has to come
        // from CARVALCAR.
        pagos << registro({{"CARNUMMAT", "00100"}, {"CARANOLET", "2026"}, {"CARTIPPAG", "P"}, {"CARDATPAG", pagamento},
                           {"CARVALCAR", mensalidade}, {"CARNUMPAR", "03"}, {"CARDATVEN", vencimento}});
    }
    // The name and series are kept apart from the payments; both sides carry student 00100 and
    // year 2026, and must go on agreeing if either is changed.
    const QList<QSqlRecord> alunos{
        registro({{"HISANOLET", "2026"}, {"HISNUMMAT", "00100"}, {"ALUNOMALU", nome}, {"HISNUMSER", "9S"}})};

    // The monthly billing: one class of students.
    listas::Linhas faturados;
    // The same series and group in all the rows keeps them in one class, whose total is 120 x
    // 1.275.000,00. The billing summary is expected to print the count, 120, beside that total.
    for (int i = 0; i < quantos; ++i)
        faturados << listas::Linha{{"HISNUMMAT", "00100"}, {"HISNUMSER", "9S"}, {"HISTIPTUR", "A"}, {"HISNUMCHA", "12"},
                                   {"HISDATMAT", QDate(2026, 1, 5)}, {"ALUNUMMAT", "00100"}, {"ALUNOMALU", nome},
                                   {"PERDESDOANO", 0.0}, {"CLACODSER", "9S"}, {"CLACODGRA", "1"},
                                   {"CLADESSER", "9º ANO MARIA"}, {"CLAVALIND", mensalidade}, {"CLAMAT", mensalidade},
                                   {"CLADESESER", 0.0}};
    financeiro::OpcoesDoFaturamento faturamento;
    faturamento.ano = QStringLiteral("2026");
    faturamento.escola = escola;
    faturamento.parcela = QStringLiteral("03");
    faturamento.emissao = agora;
    // Copied after the header fields are filled, so the two editions differ in quelm alone.
    financeiro::OpcoesDoFaturamento faturamentoQuelm = faturamento;
    faturamentoQuelm.quelm = true;

    // The accounting integration: every level in the hundreds of millions.
    financeiro::Integracao integracao;
    integracao.rotulos = {QStringLiteral("Ed. Infantil"), QStringLiteral("E. Fundamental 1"),
                          QStringLiteral("E. Fundamental 2"), QStringLiteral("Ensino Médio")};
    const db::Dinheiro milhoes = db::Dinheiro::deReais(987654321.98);
    integracao.niveis.fill({milhoes, milhoes, milhoes, milhoes}, integracao.rotulos.size());
    integracao.cheques = integracao.predatados = milhoes;
    const financeiro::CabecalhoDaIntegracao cabecalho{QStringLiteral("2026"), escola, QStringLiteral("03"), agora,
                                                       false, false};
    // The same header with the net column switched on, which makes the widest line of this report:
    // five amounts beside the label.
    financeiro::CabecalhoDaIntegracao comLiquidos = cabecalho;
    comLiquidos.liquidos = true;

    const QString umaMensalidade = QStringLiteral("1.275.000,00");
    const QString doDia = QStringLiteral("153.000.000,00");
    // Each case has a name, the printing call and the texts to be found. Several texts span
    // neighbouring columns, such as a student's full name followed by the amount, so that a value
    // cut short or overprinted by its neighbour does not match.
    const QList<largos::Caso> casos{
        {"mapa financeiro",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeMapaMatricial(t, mapa, {"01", "2026", "9S", "A"}, escola, agora);
         },
         {escola + " PAG. 1", "16.575.000,00", "Total Geral: 331.500.000,00"}},
        {"fechamento de caixa",
         [&](matricial::Trabalho& t) {
             // The rows share one payment date, which is why the day and the month are expected
             // with the same total.
             financeiro::imprimeFechamento(t, fechamento, financeiro::TipoDeFechamento::Titulos, "2026", escola, true,
                                           agora);
         },
         {escola + " PAG. 1", umaMensalidade, "Total por dia: " + doDia, "Total por mês: " + doDia}},
        {"fechamento das vendas",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeFechamento(t, vendas, financeiro::TipoDeFechamento::Caixa, "2026", escola, true,
                                           agora);
         },
         {escola + " PAG. 1", "123456 9SA Mens.  Parc:03 " + umaMensalidade}},
        {"fechamento geral",
         [&](matricial::Trabalho& t) {
             // Both lists fall on the same day, so the merge holds 240 rows and the month doubles
             // to 2 x 153.000.000,00.
             financeiro::imprimeFechamento(t, financeiro::juntaPorData(fechamento, vendas),
                                           financeiro::TipoDeFechamento::Geral, "2026", escola, true, agora);
         },
         {escola + " PAG. 1", "Total por mês: 306.000.000,00"}},
        {"relação por vencimento",
         [&](matricial::Trabalho& t) { financeiro::imprimePorVencimento(t, titulos, "2026", escola, true, agora); },
         {escola + " PAG. 1", "N " + umaMensalidade + " " + umaMensalidade, "Total por dia: " + doDia + " " + doDia,
          "Total por mês: " + doDia + " " + doDia}},
        {"descontos",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeDescontos(t, descontos, financeiro::ModoDeDescontos::Matricial, "2026", escola, agora);
         },
         {escola + " PAG. 1", "50%N 637.500,00 637.500,00", "Total: 76.500.000,00"}},
        {"descontos de 100%",
         [&](matricial::Trabalho& t) {
             // The rows still carry 50 per cent: printing in this mode does not pick out the full
             // discounts, it adds up the rows it is given, again 120 x 637.500,00.
             financeiro::imprimeDescontos(t, descontos, financeiro::ModoDeDescontos::Cem, "2026", escola, agora);
         },
         {escola + " PAG. 1", "Total de DESCONTOS : 76.500.000,00"}},
        {"descontos individuais",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeDescontos(t, descontos, financeiro::ModoDeDescontos::Individuais, "2026", escola,
                                          agora);
         },
         {escola + " PAG. 1", "50,00%N " + umaMensalidade + " 637.500,00 637.500,00"}},
        {"faturamento",
         [&](matricial::Trabalho& t) { financeiro::imprimeFaturamento(t, faturados, faturamento); },
         {"ANO LETIVO:2026 " + escola, nome + " " + umaMensalidade, "Total:" + doDia}},
        {"faturamento (Quelm)",
         [&](matricial::Trabalho& t) { financeiro::imprimeFaturamento(t, faturados, faturamentoQuelm); },
         {"ANO LETIVO:2026 " + escola, nome + " " + umaMensalidade, "Total:" + doDia}},
        {"alunos com até 6 títulos",
         [&](matricial::Trabalho& t) {
             financeiro::imprimeAteSeisTitulos(t, faturados, {{"00100", 3}}, faturamento);
         },
         {"ANO LETIVO:2026 " + escola, "9S-A 00100-" + nome}},
        {"resumo do faturamento",
         [&](matricial::Trabalho& t) { financeiro::imprimeResumoDoFaturamento(t, faturados, faturamento); },
         {"ANO LETIVO:2026 " + escola, "120 " + doDia}},
        {"integração contábil",
         [&](matricial::Trabalho& t) { financeiro::imprimeIntegracao(t, integracao, cabecalho); },
         {"ANO LETIVO: 2026 - " + escola, "Ensino Médio 987.654.321,98 987.654.321,98 987.654.321,98 2.962.962.965,94",
          "Total Geral: 11.851.851.863,76"}},
        {"integração contábil com líquidos",
         [&](matricial::Trabalho& t) { financeiro::imprimeIntegracao(t, integracao, comLiquidos); },
         {"Ensino Médio 987.654.321,98 987.654.321,98 987.654.321,98 987.654.321,98 2.962.962.965,94",
          "3.950.617.287,92 11.851.851.863,76"}},
        {"pagamentos do resumo por aluno",
         [&](matricial::Trabalho& t) {
             financeiro::imprimePagamentosDoResumo(t, pagos, alunos, "P", "2026", escola, agora.date());
         },
         {escola + " PAG. 1", "10/03/2026 " + umaMensalidade, "Total: " + doDia}},
    };
    largos::confere(casos);
}

}  // namespace
