/*
 * Builds the dot-matrix map of one class: a row per student with a paid or unpaid mark for parcels
 * 1 to 13 and the sum paid, then a grand total. The enrolments are read first, then each one is
 * paired with its titles, and the printing works from those pairs without touching the database.
 * The same filter has to go through all three steps, since it selects the rows and also fills the
 * page heading.
 */
#include "reports/finance/MapaMatricial.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

namespace financeiro {

namespace {

// Everything is placed relative to l. The column titles go on l + 5 and the result is l + 7, so
// one line stays blank under them: from l = 1, titles on 6 and 8 returned.
int cabecalho(matricial::Trabalho& t, int l, int pagina, const FiltroDoMapa& f, const QString& escola,
              const QDateTime& agora)
{
    linhaDoAnoLetivo(t, l, f.ano, 24, escola, true, 72, pagina);
    t.impNegrito(l + 2, 32, QStringLiteral("MAPA FINANCEIRO"));
    t.impNegrito(l + 2, 63, QStringLiteral("Data de Emissão"));
    t.impNegrito(l + 3, 2, QStringLiteral("Série:"));
    t.imp(l + 3, 9, f.serie);
    t.impNegrito(l + 3, 13, QStringLiteral("Turma:"));
    t.imp(l + 3, 20, f.turma);
    t.imp(l + 3, 63, agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // P1 to P13 start at the same columns as the marks in imprimeMapaMatricial, so the two lists
    // must change together. The step grows from 3 to 4 after P10 because those titles are three
    // characters wide.
    const std::pair<int, const char*> titulos[] = {
        {1, "RESP"}, {8, "RGM"},  {13, "ALUNO"}, {31, "P1"},  {34, "P2"},  {37, "P3"},  {40, "P4"},
        {43, "P5"},  {46, "P6"},  {49, "P7"},    {52, "P8"},  {55, "P9"},  {58, "P10"}, {62, "P11"},
        {66, "P12"}, {70, "P13"}, {75, "PAGOU"}};
    for (const auto& [coluna, texto] : titulos)
        t.impNegrito(l + 5, coluna, QString::fromLatin1(texto));
    return l + 7;
}

}  // namespace

// The left join keeps an enrolment that has no student row; its name is then null.
db::Resultado alunosDoMapa(const FiltroDoMapa& f)
{
    // Each enrolment of the class, with its student of the same unit and
    // RGM (the same RGM may exist in another unit).
    return db::executa(QStringLiteral("SELECT HISTIPTUR, HISNUMMAT, HISANOLET, HISNUMSER, ALUNUMRES, ALUNUMMAT, ALUNOMALU "
                                      "FROM XOVDHIS LEFT JOIN XOVDALU ON ")
                           + db::matriculaDoAluno()
                           + QStringLiteral(" WHERE HISNUMSER = ? AND HISTIPTUR = ? AND HISANOLET = ? AND HISNUMUNI = ? "
                                            "ORDER BY HISNUMSER, ALUNOMALU_ORDEM"),
                       {f.serie, f.turma, f.ano, f.unidade});
}

// Runs one query per student and gives up at the first that fails, returning nullopt rather than a
// partial map.
std::optional<QList<AlunoDoMapa>> titulosDoMapa(const QList<QSqlRecord>& alunos, const FiltroDoMapa& f, QString* erro)
{
    QList<AlunoDoMapa> mapa;
    for (const QSqlRecord& a : alunos) {
        // Unpaid titles are read too, as they print as "N".
        const auto titulos = db::executa(
            QStringLiteral("SELECT CARNUMMAT, CARANOLET, CARNUMUNI, CARDATPAG, CARVALPAG, CARNUMPAR FROM XOVDCAR "
                           "WHERE CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARANOLET = ? AND CARNUMUNI = ? "
                           "ORDER BY CARNUMPAR"),
            {a.value(QStringLiteral("HISNUMMAT")), f.ano, f.unidade}, erro);
        if (!titulos)
            return std::nullopt;
        mapa << AlunoDoMapa{a, *titulos};
    }
    return mapa;
}

void imprimeMapaMatricial(matricial::Trabalho& t, const QList<AlunoDoMapa>& alunos, const FiltroDoMapa& f,
                          const QString& escola, const QDateTime& agora)
{
    static const int colunas[] = {31, 34, 37, 40, 43, 46, 49, 52, 55, 58, 62, 66, 70};
    // A payment date up to this day counts as unpaid, just like a null one.
    static const QDate limite(1950, 1, 1);
    PaginasDeLista p(t, [&](matricial::Trabalho& tr, int l, int pagina) {
        return cabecalho(tr, l, pagina, f, escola, agora);
    });
    db::TotalImpresso total;
    for (const AlunoDoMapa& a : alunos) {
        t.imp(p.linha, 1, a.aluno.value(QStringLiteral("ALUNUMRES")).toString());
        t.imp(p.linha, 7, a.aluno.value(QStringLiteral("HISNUMMAT")).toString());
        // Sixteen letters fill columns 13 to 28, clear of the first mark at 31.
        t.imp(p.linha, 13, a.aluno.value(QStringLiteral("ALUNOMALU")).toString().left(16));
        db::TotalImpresso pago;  // each payment at its cent
        for (const QSqlRecord& titulo : a.titulos) {
            bool numero = false;
            // A parcel that is not a number from 1 to 13 has no column: it gets no mark and its
            // amount stays out of both sums.
            const int parcela = titulo.value(QStringLiteral("CARNUMPAR")).toString().toInt(&numero);
            if (!numero || parcela < 1 || parcela > 13)
                continue;
            const QDate pagamento = titulo.value(QStringLiteral("CARDATPAG")).toDate();
            if (pagamento.isValid() && pagamento > limite) {
                t.imp(p.linha, colunas[parcela - 1], QStringLiteral("S"));
                pago += db::Dinheiro::deValor(titulo.value(QStringLiteral("CARVALPAG")));
            } else {
                t.imp(p.linha, colunas[parcela - 1], QStringLiteral("N"));
            }
        }
        // Right-aligned to the last column: from 73 up to 9.999,99, from 71
        // up to 999.999,99; a year of larger fees prints condensed from
        // column 71, clear of the mark of parcel 13 at 70.
        const QString soma = ui::formataMascara(pago, QStringLiteral("#,##0.00"));
        if (soma.size() <= 10)
            t.impDireita(p.linha, 80, soma);
        else
            t.impCondensado(p.linha, 71, soma);
        total += pago;
        p.avanca();
    }
    p.pula(1);
    t.impNegrito(p.linha, 45, QStringLiteral("Total Geral:"));
    t.impValorNaLargura(p.linha, 69, total, QStringLiteral("#,###,##0.00"));
}

}  // namespace financeiro
