/*
 * Sets up seven dot-matrix reports with overlong names and large amounts, and states the text that
 * must be found in what each one prints. The data shared by the reports is built first, then a
 * table of cases pairs a lambda that prints one report with its expected texts. The whole table
 * goes to largos::confere in a single call at the end, so a new report is covered by adding a row
 * to the table.
 */
#include "platform/textprint/Trabalho.h"
#include "reports/lists/Bolsa.h"
#include "reports/lists/Bolsistas.h"
#include "reports/lists/Descontos.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/Recibos.h"
#include "support/TextosLargos.h"

#include <gtest/gtest.h>

namespace {

using listas::Linha;

// The dot-matrix lists and the receipt at the widest texts a school types (a
// school name of 60 after its unit number, a student of 50, a third payer of
// 200) and fees of a thousand and more: every text prints whole, within the
// page and clear of the page number.
TEST(ListasMatriciais, NaLarguraMaximaDosDadosImprimemTudo)
{
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    const QString caption = QStringLiteral("01 - ") + escola;
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    const QString terceiro = largos::texto(200, QStringLiteral("TERCEIRO "));
    const QDate hoje(2026, 5, 20);
    const QDateTime agora(hoje, QTime(14, 30));
    const Linha bolsista{{"SERIE", "9S"}, {"TURMA", "B"}, {"RGM", "04321"}, {"NOME", nome}, {"DESCONTO", 50.0},
                         {"VALOR", 12345.67}};
    const Linha recibo{{"ALUMAERES", "T"},         {"RESNOMTER", terceiro}, {"ALUNOMALU", nome}, {"HISNUMMAT", "04321"},
                       {"CLADESSER", "SÉRIE MARIAX"}, {"HISTIPTUR", "B"},  {"CARVALPAG", 1234.5},
                       {"CARDATVEN", QDate(2026, 3, 10)}};
    descontos::Busca busca;
    busca.anoLetivo = QStringLiteral("2026");
    busca.inicial = QDate(2026, 1, 1);
    busca.final_ = hoje;
    irmaos::OpcoesDoRelatorio irmaos;
    irmaos.ano = QStringLiteral("2026");
    irmaos.escola = escola;
    // Two students owing 24 months each: the collection letter of the
    // scholarship window.
    const QList<Linha> devedores{
        {{"HISNUMMAT", "00001"}, {"ALUNOMALU", nome}, {"CLADESSER", "SÉRIE MARIAX"}, {"HISTIPTUR", "B"}, {"HISNUMSER", "8S"}},
        {{"HISNUMMAT", "00002"}, {"ALUNOMALU", nome}, {"CLADESSER", "SÉRIE MARIAX"}, {"HISTIPTUR", "B"}, {"HISNUMSER", "8S"}}};
    // The 24 rows of student 00001 come first and those of 00002 after them, 48 in total, which is
    // what lets mid(0, 24) below pick out the first student's. The due dates run from 10/01/2025
    // to 10/12/2026, so they all fall before the 20/01/2027 held in depois.
    QList<Linha> atrasados;
    for (const char* rgm : {"00001", "00002"})
        for (int mes = 0; mes < 24; ++mes)
            atrasados.append({{"CARNUMMAT", rgm}, {"CARDATVEN", QDate(2025, 1, 10).addMonths(mes)}, {"CARTIPPAG", "P"}});
    const QDate depois(2027, 1, 20);
    // The expected months come from bolsa::mesesEmAtraso itself, so the letter's case shows that
    // the long list is printed uncut and followed by the closing request, not that the months are
    // worded well.
    const QString meses = QStringLiteral("- ") + bolsa::mesesEmAtraso(atrasados.mid(0, 24), depois);
    // The lambdas hold references to the locals above, so this table must be used before the test
    // returns. The last two cases also name the landscape format; the others leave that field at
    // its default.
    const QList<largos::Caso> casos{
        {"recibo",
         [&](matricial::Trabalho& t) {
             recibos::imprimeReciboMatricial(t, recibo, "2026", escola, "12.345", "RUA X, 1", hoje);
         },
         {escola, "Recebemos do(a) Sr(a) " + terceiro + ", a importância", "menor " + nome + ", regularmente matriculado",
          "SÉRIE MARIAX B , neste estabelecimento de ensino referente ao ano letivo de 2026."}},
        {"carta de cobrança",
         [&](matricial::Trabalho& t) {
             bolsa::imprimeCartas(t, devedores, atrasados, "2026", caption, hoje, hoje, depois);
         },
         {"de seu(sua) filho(a) " + nome + " - RGM: 00001", "de seu(sua) filho(a) " + nome + " - RGM: 00002",
          ", devidamente matriculado(a) na SÉRIE MARIAX, turma B do Ensino Fundamental de 2026", meses + " "
          "Pedimos aos senhores"}},
        {"bolsistas",
         [&](matricial::Trabalho& t) { bolsistas::imprimeListaDeBolsistas(t, {bolsista}, "2026", caption, hoje); },
         {caption + " PAG.1", "12.345,67"}},
        {"bolsistas por tipo",
         [&](matricial::Trabalho& t) { bolsistas::imprimeBolsistasPorTipo(t, {}, {"B"}, "2026", escola, agora); },
         {escola + " PAG. 1"}},
        {"irmãos", [&](matricial::Trabalho& t) { irmaos::imprimeRelacaoDeIrmaos(t, irmaos::RelacaoDeIrmaos{}, irmaos, agora); },
         {"ANO LETIVO:2026 " + escola}},
        {"descontos", [&](matricial::Trabalho& t) { descontos::imprimeDescontos(t, {}, busca, escola, agora); },
         {escola + " PAG.: 1"},
         matricial::formato66x132Paisagem()},
        {"bolsistas 100%", [&](matricial::Trabalho& t) { descontos::imprimeBolsistas(t, {}, escola, agora); },
         {escola + " PAG.: 1"},
         matricial::formato66x132Paisagem()},
    };
    largos::confere(casos);
}

}  // namespace
