/*
 * Prepares and prints two enrolment reports. The first compares a year's enrolments with those of
 * the year before and writes the students found only in the later one as text pages, placed by
 * line and column. The second reads the active enrolments with their series descriptions and lays
 * them out as a graphic report that shows counts alone. In each, one function reads the data and
 * another prints the rows it is given, and a failed query is returned before any row is built.
 */
#include "reports/lists/NovosEResumo.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"

#include "app/Rotinas.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"

#include <QHash>
#include <QSet>

namespace novosEResumo {

using listas::texto;
using namespace relatorio;

namespace {

db::Lido<Linhas> matriculasDoAno(const QString& unidade, int ano)
{
    return listas::consulta(
        QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, ALUTIPSEX, ALUDATNAS, ALUNUMRG, HISNUMMAT, HISTIPMAT, HISDATMAT, "
                       "HISANOLET, HISNUMSER, HISTIPTUR, HISNUMCHA FROM XOVDHIS, XOVDALU WHERE ")
            + db::matriculaDoAluno() + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = ? ORDER BY HISANOLET, HISNUMMAT"),
        {unidade, QString::number(ano)});
}

// Start column that centres t in 80 columns: the 23 characters of the title below give 28.5, which
// qRound takes to 29.
int centrada(const QString& t) { return qRound((80 - t.size()) / 2.0); }

void cabecalho(matricial::Trabalho& t, int ano, const QString& escola, const QDateTime& agora, int pagina)
{
    t.impNegrito(1, 2, QStringLiteral("ANO LETIVO: ") + QString::number(ano));
    t.impDireita(1, 78, QStringLiteral("DATA DE EMISSÃO: ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.imp(3, centrada(escola), escola);
    const QString titulo = QStringLiteral("RELAÇÃO DE ALUNOS NOVOS");
    t.impNegrito(5, centrada(titulo), titulo);
    t.linhaDupla(7, 2, 78);
    const QList<std::pair<int, QString>> colunas{{2, "RGM"},   {8, "SER"},         {12, "No"},        {15, "NOME"},
                                                 {39, "SEXO"}, {45, "NASCIMENTO"}, {56, "DT. MATRI"}, {67, "RG"}};
    for (const auto& [c, s] : colunas)
        t.impNegrito(8, c, s);
    t.linhaDupla(9, 2, 78);
    t.impDireita(62, 78, QStringLiteral("Página: ") + QString::number(pagina), true);
}

}  // namespace

// Both queries are for the same unit, so a student coming from another unit counts as new. Only
// the year just before is compared: one enrolled two years ago and absent last year is new again.
db::Lido<Linhas> alunosNovos(const QString& unidade, int ano)
{
    const auto atuais = matriculasDoAno(unidade, ano);
    const auto anteriores = matriculasDoAno(unidade, ano - 1);
    if (!atuais || !anteriores)
        return db::primeiraFalha(atuais, anteriores);
    QSet<QString> antes;
    for (const Linha& l : *anteriores)
        antes.insert(texto(l, "HISNUMMAT"));
    Linhas novos;
    for (const Linha& l : *atuais)
        if (!antes.contains(texto(l, "HISNUMMAT")))
            novos.append(l);
    return novos;
}

void imprimeAlunosNovos(matricial::Trabalho& t, const Linhas& novos, int ano, const QString& escola,
                        const QDateTime& agora)
{
    int pagina = 1;
    int linha = 10;
    cabecalho(t, ano, escola, agora, pagina);
    for (const Linha& l : novos) {
        if (linha > 58) {
            t.novaPagina();
            cabecalho(t, ano, escola, agora, ++pagina);
            linha = 10;
        }
        t.imp(linha, 2, texto(l, "ALUNUMMAT"));
        t.imp(linha, 8, texto(l, "HISNUMSER"));
        t.imp(linha, 12, texto(l, "HISNUMCHA"));
        // A name longer than its room before the sex goes on over the next lines.
        const int linhasDoNome = matricial::impCondensadoEmLinhas(t, linha, 15, 39, texto(l, "ALUNOMALU"));
        t.imp(linha, 40, texto(l, "ALUTIPSEX"));
        t.imp(linha, 45, ui::dataBR(l.value(QStringLiteral("ALUDATNAS")).toDate()));
        t.imp(linha, 56, ui::dataBR(l.value(QStringLiteral("HISDATMAT")).toDate()));
        t.impCondensado(linha, 67, texto(l, "ALUNUMRG"));
        if (texto(l, "HISTIPMAT") == QLatin1String("T"))
            t.imp(linha, 78, QStringLiteral("T"));
        linha += linhasDoNome;
    }
    t.impNegrito(linha + 1, 2, QStringLiteral("TOTAL DE ALUNOS: ") + QString::number(novos.size()));
}

db::Lido<Linhas> matriculasDoResumo(const QString& unidade, const QString& ano)
{
    const auto classes = listas::consulta(
        QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ? ORDER BY CLACODSER"), {unidade});
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, HISTIPMAT, ALUNUMMAT FROM XOVDHIS, XOVDALU WHERE ")
            + db::matriculaDoAluno()
            + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = ? AND ") + db::tipoDaMatricula()
            + QStringLiteral(" NOT IN ('A', 'T') AND HISNUMSER <> '' ORDER BY HISTIPPER, HISNUMSER, HISTIPTUR"),
        {unidade, ano.trimmed()});
    if (!classes || !linhas)
        return db::primeiraFalha(classes, linhas);
    // Series descriptions by code. A series with no row in XOVDCLA gets an empty text here, so its
    // DESCRICAO begins at the dash.
    QHash<QString, QString> descricao;
    for (const Linha& c : *classes)
        descricao.insert(texto(c, "CLACODSER"), texto(c, "CLADESSER"));
    Linhas saida;
    for (Linha l : *linhas) {
        const QString periodo = texto(l, "HISTIPPER");
        const QString serie = texto(l, "HISNUMSER");
        l.insert(QStringLiteral("PERIODOTXT"), periodo == QLatin1String("M")   ? QStringLiteral("MANHÃ")
                                               : periodo == QLatin1String("V") ? QStringLiteral("TARDE")
                                                                               : QString());
        l.insert(QStringLiteral("CLASSE"), serie + texto(l, "HISTIPTUR"));
        l.insert(QStringLiteral("DESCRICAO"), descricao.value(serie) + QStringLiteral(" - ") + NivelDaSerie(serie));
        saida.append(l);
    }
    return saida;
}

// The detail band has height 0, so the rows are not seen: they only feed the counts in the class
// and period footers and in the summary. Period is the outer group and class the inner one, which
// is why the query sorts by HISTIPPER before series and class.
void montaResumo(Relatorio& r, const Linhas& matriculas)
{
    r.setTitulo(QStringLiteral("RESUMO"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    const double w = 195.9;
    const Fonte f10{Familia::Proporcional, 10};
    const Fonte n10{Familia::Proporcional, 10, true};
    r.banda(TipoBanda::CabecalhoPagina, 12)
        .texto(QStringLiteral("titulo"), {0, 2, w, 7}, QStringLiteral("RESUMO DE MATRÍCULAS"),
               Fonte{Familia::Proporcional, 14, true}, Alinhamento::Centro);
    Grupo& periodo = r.grupo(QStringLiteral("HISTIPPER"), 8, 12);
    periodo.cabecalho->texto(QStringLiteral("rotuloPeriodo"), {0, 1, 25, 6}, QStringLiteral("PERÍODO:"), n10);
    periodo.cabecalho->campo(QStringLiteral("periodo"), {25, 1, 40, 6}, QStringLiteral("PERIODOTXT"), {}, n10);
    periodo.rodape->texto(QStringLiteral("rotuloTotalPeriodo"), {60, 1, 45, 6}, QStringLiteral("TOTAL DE ALUNOS DA"), n10);
    periodo.rodape->campo(QStringLiteral("periodoDoTotal"), {105, 1, 25, 6}, QStringLiteral("PERIODOTXT"), {}, n10);
    periodo.rodape->total(QStringLiteral("totalPeriodo"), {130, 1, 20, 6}, QStringLiteral("HISNUMMAT"),
                          Agregado::Contagem, QStringLiteral("##0"), n10, Alinhamento::Esquerda);
    Grupo& classe = r.grupo(QStringLiteral("CLASSE"), 0, 6);
    classe.rodape->campo(QStringLiteral("descricao"), {5, 0.5, 80, 5}, QStringLiteral("DESCRICAO"), {}, f10);
    classe.rodape->campo(QStringLiteral("turma"), {86, 0.5, 10, 5}, QStringLiteral("HISTIPTUR"), {}, f10);
    classe.rodape->texto(QStringLiteral("rotuloTotalTurma"), {100, 0.5, 40, 5}, QStringLiteral("TOTAL DE ALUNOS:"), f10);
    classe.rodape->total(QStringLiteral("totalTurma"), {140, 0.5, 20, 5}, QStringLiteral("HISNUMMAT"), Agregado::Contagem,
                         QStringLiteral("##0"), f10, Alinhamento::Esquerda);
    r.banda(TipoBanda::Detalhe, 0);
    Banda& resumo = r.banda(TipoBanda::Resumo, 8);
    resumo.texto(QStringLiteral("rotuloTotalGeral"), {60, 1, 40, 6}, QStringLiteral("TOTAL GERAL:"), n10);
    resumo.total(QStringLiteral("totalGeral"), {100, 1, 20, 6}, QStringLiteral("HISNUMMAT"), Agregado::Contagem,
                 QStringLiteral("##0"), n10, Alinhamento::Esquerda);
    r.setLinhas(matriculas);
}

}  // namespace novosEResumo
