/*
 * Finds a student, reads the titles of that student's family and builds a report grouped by
 * student. The code that alunoDaFamilia returns is the one titulosDaFamilia filters by, and
 * montaPosicaoDaFamilia lays out the rows it is given. The totals aren't worked out beforehand:
 * callbacks on the bands add them up as the report prints, in a block of sums they share. That
 * rests on rows sorted by student and on the bands running in the order group header, details,
 * group footer.
 */
#include "reports/finance/PosicaoDaFamilia.h"
#include "db/Familias.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"

#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <array>
#include <memory>

namespace financeiro {

// Three outcomes must be told apart: a failed query returns its falha, no matching student returns
// a successful result holding an empty optional, and a match returns the student. The caller has
// to test the outer result before the inner one.
db::Lido<std::optional<AlunoDaFamilia>> alunoDaFamilia(const QString& unidade, const QString& ano, const QString& rgm)
{
    // The values fill the LISTAS_TEXTO markers by position, which is why the RGM comes before the
    // year here although the parameters have them the other way round.
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUMAERES, HISNUMSER, RESNOMPAI, RESNOMMAE "
                       "FROM XOVDALU, XOVDRES, XOVDHIS WHERE ALUNUMUNI = " LISTAS_TEXTO " AND ALUNUMMAT = " LISTAS_TEXTO
                       " AND ALUNUMMAT = HISNUMMAT AND ALUNUMUNI = HISNUMUNI "
                       "AND ") + db::familiaDoAluno() + QStringLiteral(" AND HISANOLET = " LISTAS_TEXTO),
        {unidade, rgm, ano});
    if (!linhas)
        return linhas.falha();
    if (linhas->isEmpty())
        return std::optional<AlunoDaFamilia>();
    const listas::Linha& l = linhas->first();
    // The fields are filled by position, so this list must follow the order of the struct. The
    // empty braces hold the place of responsavel, which is set below.
    AlunoDaFamilia a{listas::texto(l, "ALUNUMMAT"), listas::texto(l, "ALUNOMALU"), listas::texto(l, "HISNUMSER"), {},
                     listas::texto(l, "ALUNUMCOD")};
    // "P" takes the father's name and "M" the mother's; with another value responsavel stays
    // empty.
    const QString quem = listas::texto(l, "ALUMAERES");
    if (quem == QLatin1String("P"))
        a.responsavel = listas::texto(l, "RESNOMPAI");
    else if (quem == QLatin1String("M"))
        a.responsavel = listas::texto(l, "RESNOMMAE");
    return std::optional(a);
}

db::Lido<listas::Linhas> titulosDaFamilia(const QString& unidade, const QString& ano, const QString& codigo)
{
    // The family code is passed twice because it fills two markers: one for titles that carry a
    // code, the other for titles whose code is null or blank, which are matched through the
    // student's own ALUNUMCOD. A title with the code of another family is therefore left out even
    // if the student belongs to this one. The order by CARNUMMAT is what the report's grouping
    // needs.
    auto linhas = listas::consulta(
        QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARVALLIQ, ALUNUMMAT, "
                       "ALUNOMALU, HISNUMSER, CARDATPAG, CARTIPBAI, CARVALCAR + CARVALMUL AS TOT ")
            + db::titulosComOAluno()
            + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARANOLET = " LISTAS_TEXTO
                             " AND (CARNUMCOD = " LISTAS_TEXTO
                             " OR (COALESCE(TRIM(CARNUMCOD), '') = '' AND ALUNUMCOD = " LISTAS_TEXTO "))"
                             " ORDER BY CARNUMMAT, CARDATVEN"),
        {unidade, ano, codigo, codigo});
    if (!linhas)
        return linhas.falha();
    for (listas::Linha& l : *linhas) {
        const QDate pagamento = l.value(QStringLiteral("CARDATPAG")).toDate();
        // The limit itself counts as unpaid: 01/01/1900 clears the three fields, 02/01/1900 keeps
        // them. Clearing them here, before the report sees the rows, also keeps the amount out of
        // the paid totals.
        if (!pagamento.isValid() || pagamento <= QDate(1900, 1, 1)) {
            l.insert(QStringLiteral("CARDATPAG"), QVariant());
            l.insert(QStringLiteral("CARVALPAG"), QVariant());
            l.insert(QStringLiteral("CARTIPBAI"), QVariant());
        }
    }
    return linhas;
}

void montaPosicaoDaFamilia(relatorio::Relatorio& r, const listas::Linhas& titulos, const QDate& data)
{
    using relatorio::Alinhamento;
    using relatorio::Familia;
    using relatorio::Fonte;
    using relatorio::TipoBanda;
    // value, fine, to receive, paid: of the student and of the family, each
    // the sum of the cents printed above it
    struct Totais {
        std::array<db::TotalImpresso, 4> aluno{}, familia{};
    };
    // The callbacks below are stored in the bands and run after this function has returned, so the
    // sums can't be local variables. Each callback holds a copy of the pointer, which keeps the
    // block alive as long as one of them exists.
    auto totais = std::make_shared<Totais>();
    // The order here is the order of the sums in Totais and of indices below; changing one means
    // changing the others.
    const char* colunas[] = {"CARVALCAR", "CARVALMUL", "TOT", "CARVALPAG"};
    const Fonte negrito{Familia::Proporcional, 9, true};
    const QString mascara = QStringLiteral("###,##0.00");
    r.setTitulo(QStringLiteral("Posição de pagamentos"));
    r.setPapel(QPageSize::A4);
    r.setMargens({});
    r.setLinhas(titulos);

    auto& titulo = r.banda(TipoBanda::Titulo, 14);
    titulo.texto(QStringLiteral("TITULO"), {0, 0, 190, 7}, QStringLiteral("POSIÇÃO DE PAGAMENTOS DA FAMILIA"),
                 Fonte{Familia::Proporcional, 14, true}, Alinhamento::Centro);
    titulo.texto(QStringLiteral("DATA"), {0, 8, 60, 5}, QStringLiteral("Data: ") + ui::dataBR(data));

    // Columns: type, due, paid on, value, net, fine, to receive, paid, settlement
    const QList<double> x{0, 15, 38, 61, 83, 105, 125, 150, 175};
    const QList<double> w{15, 23, 23, 22, 22, 20, 25, 25, 15};
    const QStringList cabecalhos{"Tipo", "Vencimento", "Pagamento", "Valor", "Liq.", "Multa", "Valor Receber",
                                 "Valor Pago", "Baixa"};
    // A group opens when CARNUMMAT changes, so rows of one student that weren't together would
    // print as several groups with partial totals.
    auto& grupo = r.grupo(QStringLiteral("CARNUMMAT"), 18, 7);
    grupo.cabecalho->texto(QStringLiteral("G_RGM"), {0, 1, 30, 5}, QString(), negrito);
    // A name of 50 letters is wider than its room before the series: it
    // prints smaller rather than over it.
    grupo.cabecalho->texto(QStringLiteral("G_ALUNO"), {30, 1, 110, 5}, QString(), negrito).ajusta = true;
    grupo.cabecalho->texto(QStringLiteral("G_SERIE"), {145, 1, 45, 5}, QString(), negrito);
    for (int i = 0; i < cabecalhos.size(); ++i)
        grupo.cabecalho->texto(QStringLiteral("T_") + QString::number(i), {x[i], 9, w[i], 5}, cabecalhos[i], negrito,
                               Alinhamento::Centro);
    grupo.cabecalho->linha({0, 16}, {190, 16}, 0.8);
    // Clearing the student's sums here starts them from zero for the group; it must happen before
    // the group's first detail row adds to them. The texts were created empty and are found again
    // by name.
    grupo.cabecalho->antesDeImprimir = [totais](relatorio::Banda& b, const listas::Linha& l) {
        totais->aluno = {};
        b.setTexto(QStringLiteral("G_RGM"), QStringLiteral("RGM: ") + listas::texto(l, "CARNUMMAT"));
        b.setTexto(QStringLiteral("G_ALUNO"), QStringLiteral("Aluno: ") + listas::texto(l, "ALUNOMALU"));
        b.setTexto(QStringLiteral("G_SERIE"), QStringLiteral("Serie: ") + listas::texto(l, "HISNUMSER"));
        return true;
    };
    // Entry i uses x[i], w[i] and heading i, so a column added or moved here must change in all
    // four lists.
    const QList<std::pair<const char*, QString>> campos{
        {"CARTIPPAG", {}}, {"CARDATVEN", QStringLiteral("dd/mm/yyyy")}, {"CARDATPAG", QStringLiteral("dd/mm/yyyy")},
        {"CARVALCAR", mascara}, {"CARVALLIQ", mascara}, {"CARVALMUL", mascara}, {"TOT", mascara}, {"CARVALPAG", mascara},
        {"CARTIPBAI", {}}};
    auto& detalhe = r.banda(TipoBanda::Detalhe, 5);
    for (int i = 0; i < campos.size(); ++i)
        detalhe.campo(QString::fromLatin1(campos[i].first), {x[i], 0, w[i], 4.5}, QString::fromLatin1(campos[i].first),
                      campos[i].second, {}, Alinhamento::Centro);
    detalhe.linha({0, 4.8}, {190, 4.8}, 0.1);
    // colunas is captured by value, which copies the array of pointers; the literals they point to
    // last for the whole program. A reference would dangle once this function returned.
    detalhe.antesDeImprimir = [totais, colunas](relatorio::Banda&, const listas::Linha& l) {
        for (int i = 0; i < 4; ++i)
            totais->aluno[i] += listas::dinheiro(l, colunas[i]);
        return true;
    };
    // Positions in x and w of the four summed columns: value, fine, to receive and paid. Index 4,
    // the net value, is skipped and has no total.
    const QList<int> indices{3, 5, 6, 7};
    grupo.rodape->texto(QStringLiteral("R_ROTULO"), {0, 1, 60, 5}, QStringLiteral("Total do aluno:"), negrito);
    for (int i = 0; i < 4; ++i)
        grupo.rodape->texto(QStringLiteral("R_") + QString::number(i), {x[indices[i]], 1, w[indices[i]], 5}, QString(),
                            negrito, Alinhamento::Centro);
    // Besides printing, this step passes the student's sums on to the family's, so it must run
    // once for a group. Students with 150,00 and 200,00 in the first column leave familia[0] at
    // 350,00.
    grupo.rodape->antesDeImprimir = [totais](relatorio::Banda& b, const listas::Linha&) {
        for (int i = 0; i < 4; ++i) {
            b.setTexto(QStringLiteral("R_") + QString::number(i),
                       ui::formataMascara(totais->aluno[i], QStringLiteral("#,##0.00")));
            totais->familia[i] += totais->aluno[i];
        }
        return true;
    };
    auto& rodape = r.banda(TipoBanda::RodapePagina, 8);
    rodape.texto(QStringLiteral("F_ROTULO"), {0, 1, 60, 5}, QStringLiteral("Total da Familia:"), negrito);
    for (int i = 0; i < 4; ++i)
        rodape.texto(QStringLiteral("F_") + QString::number(i), {x[indices[i]], 1, w[indices[i]], 5}, QString(), negrito,
                     Alinhamento::Centro);
    // Prints the family sums as they stand at that moment: they hold the students whose group
    // footer has already run.
    rodape.antesDeImprimir = [totais](relatorio::Banda& b, const listas::Linha&) {
        for (int i = 0; i < 4; ++i)
            b.setTexto(QStringLiteral("F_") + QString::number(i),
                       ui::formataMascara(totais->familia[i], QStringLiteral("#,##0.00")));
        return true;
    };
}

}  // namespace financeiro
