/*
 * Describes four title-generating runs for the benchmark, each beside one INSERT ... SELECT meant
 * to write the same titles. An entry holds its name, the run wrapped by naEscola, the statement
 * with its bound values, and the setup that gives the run something to read. The setup starts the
 * year's running number through preparaEdicao before it adds reservations, marks or plan rows.
 * Three runs go through the local edicao helper and the fourth calls the event generator directly;
 * each takes its unit from the session and gives back the titles written, or -1. The statements
 * have no unit condition and cover all units at once.
 */
#include "GeracoesDoMes.h"

#include "Escola.h"
#include "Escritas.h"

#include "app/Sessao.h"
#include "billing/GeracaoDasEdicoes.h"
#include "db/ConvenioDoTitulo.h"
#include "events/GeracaoDeEventos.h"

#include <QDate>
#include <algorithm>
#include <cstdio>

namespace escola {

namespace {

// The parcel and month the runs bill: May, which the school's own event
// titles (parcels 01 to 03) leave free, so every run adds its titles.
constexpr int kMes = 5;
// The statements do not use this constant or kMes for the parcel: they spell '05', the column
// EVE2MES05 and the plan rows' May dates themselves. Moving the runs to another month means
// changing those texts too, or run and statement would bill different things. The reservation run
// stands apart, with parcel 03 and month 12.
const QString kParcela = QStringLiteral("05");

// The unit's edition run of the parcel: its new and rewritten titles, -1
// when it did not conclude.
qsizetype edicao(billing::Edicao edicao, const QString& tipo, const QString& parcela, int mes, const QString& ano,
                 bool descontaReservas)
{
    // The request is filled anew on each call, so nothing carries over from one edition or unit to
    // the next.
    billing::PedidoDaEdicao p;
    p.edicao = edicao;
    // Read when the run is called, not when the list is built, so the unit current at that moment
    // is the one billed.
    p.unidade = sessao().UnidadeAtual;
    p.ano = ano;
    p.mes = mes;
    p.dia = 10;
    p.parcela = parcela;
    p.tipo = tipo;
    // Only the reservation run passes true; the two event runs leave the fee alone.
    p.descontarReservasPagas = descontaReservas;
    const auto r = billing::GeracaoDasEdicoes(p).gera();
    const bool concluida = r.situacao == billing::ResultadoDaEdicao::Situacao::Concluida;
    if (!concluida)
        std::fprintf(stderr, "edition run: %s\n", qPrintable(r.erro));
    // A run that concludes with nothing to write gives 0, so -1 can only mean failure.
    return concluida ? qsizetype(r.novos + r.atualizados) : -1;
}

// The students an edition run of a month bills, as a plain join reads
// them: the year's records with student and class, in the unit, neither
// teacher's child, scholarship nor insured, with "Gerar Carnê", not fully
// discounted.
const QString kAlunosDaEdicao = QStringLiteral(
    "FROM XOVDHIS h JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
    "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER ");
// Begins with AND, so it must follow a condition already in the WHERE. A null ALUTIPMAT fails NOT
// IN and drops the student, while a null ALUPERDES is let through by its own test. Unlike
// insercaoDaEdicao, it does not exclude type 'T'.
const QString kCobradosNaEdicao = QStringLiteral(
    "AND a.ALUTIPMAT NOT IN ('F', 'B', 'S') AND h.HIS_CARNE = 'S' AND (a.ALUPERDES < 100 OR a.ALUPERDES IS NULL)");

}  // namespace

QList<Operacao> geracoesDoMes(const NaEscola& naEscola, int ano)
{
    // The year is kept as text for HISANOLET and CARANOLET, and as a number for building dates.
    const QString anoLetivo = QString::number(ano);
    // Only the Quelm statement binds this date. The Brix one takes each title's date from its plan
    // row, and the reservation one uses 10 December of the year before.
    const QDate vencimento(ano, kMes, 10);
    // Every run takes the year's parameters with a running number; then the
    // statements of its setup, the year bound to each.
    const auto comParametros = [anoLetivo](const QStringList& insercoes = {}) {
        // Both captures are copies because the setup runs after geracoesDoMes has returned. Each
        // statement is given exactly one value, so it must have a single placeholder. all_of stops
        // at the first that fails, and preparaEdicao comes first: without it none is run.
        return [anoLetivo, insercoes] {
            return preparaEdicao(anoLetivo)
                   && std::all_of(insercoes.cbegin(), insercoes.cend(), [&](const QString& sql) { return executa(sql, {anoLetivo}); });
        };
    };
    // Reservation: RGM 10004 is no multiple of 3, so it has 200 paid, and it is even, so it has
    // 200 open; with a fee of 850 its title is 650, since only paid rows are summed. RGM 10002 has
    // just the open one and owes 850, the COALESCE turning the empty sum into 0. Quelm: an RGM
    // divisible by 4 gets two May titles, and the June-only marks must yield none. Brix: a plan
    // value of 0 takes the event's own, while 95 less 10 % gives 85,50, with the 9,50 stored in
    // CARPERDES.
    return {
        // Two students in three paid a reservation of 200,00 last year; one
        // in two has a second one still open. The run of the next parcel
        // deducts what each paid from the class's fee.
        {"edition run, Itau, reservation deducting the paid ones",
         naEscola([anoLetivo] { return edicao(billing::Edicao::Itau, QStringLiteral("R"), QStringLiteral("03"), 12, anoLetivo, true); }),
         QStringLiteral("INSERT INTO XOVDCAR (CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARCODIND, CARVALRES, CARNUMSEQ, "
                        "CARPERDES, CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR) "
                        "SELECT CAST(? AS DATE), x.VALOR, x.VALOR, 0, x.CLACODIND, x.VALOR, '1', x.ALUPERDES, x.HISNUMUNI, "
                        "x.HISANOLET, x.HISNUMMAT, 'R', '03' FROM (SELECT h.HISNUMUNI, h.HISANOLET, h.HISNUMMAT, c.CLACODIND, "
                        "a.ALUPERDES, c.CLAVALIND - COALESCE((SELECT SUM(r.CARVALPAG) FROM XOVDCAR r "
                        "WHERE r.CARNUMUNI = h.HISNUMUNI AND r.CARANOLET = h.HISANOLET AND r.CARNUMMAT = h.HISNUMMAT "
                        "AND r.CARTIPPAG = 'R' AND r.CARDATPAG IS NOT NULL), 0) AS VALOR ")
             + kAlunosDaEdicao + QStringLiteral("WHERE h.HISANOLET = ? ") + kCobradosNaEdicao + QStringLiteral(") x"),
         {QDate(ano - 1, 12, 10), anoLetivo}, true,
         comParametros({QStringLiteral(
             "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN, "
             "CARDATPAG, CARCODIND) SELECT HISNUMUNI, HISANOLET, HISNUMMAT, 'R', '01', 200, 200, "
             "DATEADD(-3 MONTH TO CAST(HISANOLET || '-01-10' AS DATE)), DATEADD(-3 MONTH TO CAST(HISANOLET || '-01-08' AS DATE)), "
             "'R$' FROM XOVDHIS WHERE HISANOLET = ? AND MOD(CAST(HISNUMMAT AS INTEGER), 3) <> 0"),
                        QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARVALPAG, CARDATVEN, "
             "CARCODIND) SELECT HISNUMUNI, HISANOLET, HISNUMMAT, 'R', '02', 200, 200, "
             "DATEADD(-2 MONTH TO CAST(HISANOLET || '-01-10' AS DATE)), 'R$' FROM XOVDHIS "
             "WHERE HISANOLET = ? AND MOD(CAST(HISNUMMAT AS INTEGER), 2) = 0")})},
        // Every student marked event 01 for May and June; one in four event
        // 03 for May too; one in three event 02 for June only.
        {"edition run, Quelm, events each student marked for the month",
         naEscola([anoLetivo] { return edicao(billing::Edicao::Quelm, QStringLiteral("E"), kParcela, kMes, anoLetivo, false); }),
         QStringLiteral("INSERT INTO XOVDCAR (CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARCODIND, CARVALRES, CARNUMSEQ, "
                        "CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE) "
                        "SELECT CAST(? AS DATE), v.EVEVALEVE, v.EVEVALEVE, 0, c.CLACODIND, 0, RIGHT(h.HISNUMMAT, 4), h.HISNUMUNI, "
                        "h.HISANOLET, h.HISNUMMAT, 'E', '05', CAST(v.EVECODEVE AS INTEGER) ")
             + kAlunosDaEdicao
             + QStringLiteral("JOIN XOVDEVE2 e ON e.EVE2NUMUNI = h.HISNUMUNI AND e.EVE2ANOLET = h.HISANOLET "
                              "AND e.EVE2NUMMAT = h.HISNUMMAT JOIN XOVDEVE v ON v.EVENUMUNI = e.EVE2NUMUNI "
                              "AND v.EVECODEVE = e.EVE2CODEVE WHERE h.HISANOLET = ? AND e.EVE2MES05 = 'X' ")
             + kCobradosNaEdicao,
         {vencimento, anoLetivo}, true,
         comParametros({QStringLiteral(
             "INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES05, EVE2MES06) "
             "SELECT HISNUMUNI, HISANOLET, '01', HISNUMMAT, 'X', 'X' FROM XOVDHIS WHERE HISANOLET = ?"),
                        QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES05) "
             "SELECT HISNUMUNI, HISANOLET, '03', HISNUMMAT, 'X' FROM XOVDHIS WHERE HISANOLET = ? "
             "AND MOD(CAST(HISNUMMAT AS INTEGER), 4) = 0"),
                        QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES06) "
             "SELECT HISNUMUNI, HISANOLET, '02', HISNUMMAT, 'X' FROM XOVDHIS WHERE HISANOLET = ? "
             "AND MOD(CAST(HISNUMMAT AS INTEGER), 3) = 0")})},
        // Every student's plan has event 01 in parcel 05 at the event's
        // value; one in three event 02 at 95,00 with 10 % off.
        {"edition run, Brix, events of each student's plan for the parcel",
         naEscola([anoLetivo] { return edicao(billing::Edicao::Brix, QStringLiteral("E"), kParcela, kMes, anoLetivo, false); }),
         QStringLiteral("INSERT INTO XOVDCAR (CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARCODIND, CARPERDES, CARNUMUNI, "
                        "CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE) "
                        "SELECT x.PLANDATVEN, x.VALOR - x.DESCONTO, x.VALOR - x.DESCONTO, 0, 'R$', x.DESCONTO, x.HISNUMUNI, "
                        "x.HISANOLET, x.HISNUMMAT, 'E', x.PLANNUMPAR, x.PLANCODEVE FROM (SELECT l.PLANDATVEN, "
                        "l.PLANNUMPAR, l.PLANCODEVE, h.HISNUMUNI, h.HISANOLET, h.HISNUMMAT, "
                        "IIF(COALESCE(l.PLANVALCAR, 0) = 0, v.EVEVALEVE, l.PLANVALCAR) AS VALOR, "
                        "IIF(COALESCE(l.PLANVALCAR, 0) = 0, v.EVEVALEVE, l.PLANVALCAR) * COALESCE(l.PLANPERDES, 0) / 100 "
                        "AS DESCONTO ")
             + kAlunosDaEdicao
             + QStringLiteral("JOIN XOVDPLAN l ON l.PLANNUMUNI = h.HISNUMUNI AND l.PLANANOLET = h.HISANOLET "
                              "AND l.PLANNUMMAT = h.HISNUMMAT JOIN XOVDEVE v ON v.EVENUMUNI = l.PLANNUMUNI "
                              "AND v.EVECODEVE = l.PLANCODEVE "
                              "WHERE h.HISANOLET = ? AND l.PLANNUMPAR = '05' AND l.PLANTIPPAG = 'E' AND a.ALUTIPMAT <> 'A' ")
             + kCobradosNaEdicao + QStringLiteral(") x"),
         {anoLetivo}, true,
         comParametros({QStringLiteral(
             "INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANVALCAR, PLANPERDES, "
             "PLANTIPPAG, PLANCODEVE) SELECT HISNUMUNI, HISANOLET, HISNUMMAT, '05', CAST(HISANOLET || '-05-15' AS DATE), "
             "0, 0, 'E', 1 FROM XOVDHIS WHERE HISANOLET = ?"),
                        QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANVALCAR, PLANPERDES, "
             "PLANTIPPAG, PLANCODEVE) SELECT HISNUMUNI, HISANOLET, HISNUMMAT, '05', CAST(HISANOLET || '-05-20' AS DATE), "
             "95, 10, 'E', 2 FROM XOVDHIS WHERE HISANOLET = ? AND MOD(CAST(HISNUMMAT AS INTEGER), 3) = 0")})},
        // Event 01 for May, every student of the unit, each title numbered
        // from the events' counter.
        {"event generator, one event for the month",
         naEscola([anoLetivo]() -> qsizetype {
             // This generator takes its day, month and parcel as text, where the edition request
             // has numbers for day and month. Its statement leaves out kCobradosNaEdicao, so
             // scholarship students and the fully discounted get a title too; only HISTIPMAT 'A'
             // is excluded, and the COALESCE keeps records where that is null.
             eventos::PedidoDeGeracao p;
             p.unidade = sessao().UnidadeAtual;
             p.ano = anoLetivo;
             p.tipo = QStringLiteral("E - Eventos");
             // The statement names the same event twice, as EVECODEVE '01' in the join and as 1 in
             // CARCODEVE, so another event means changing all three.
             p.evento = QStringLiteral("01 - EVENTO 1");
             // In the statement 10 is only the fallback day: ALUDATVEN is used unless null or
             // zero. A student with 15 gets the first of May plus 14 days, 15 May; one with 0 gets
             // 10 May.
             p.dia = QStringLiteral("10");
             // Month and parcel are both 05 here, as in the Quelm and Brix runs.
             p.mes = p.parcela = kParcela;
             // The run numbers titles from a counter, which the statement replaces with '9' and
             // the RGM, so 10023 becomes 910023. The CARNOSSO values therefore differ between the
             // two, though both fill the column.
             const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
             if (!r.ok)
                 std::fprintf(stderr, "event generator: %s\n", qPrintable(r.erro));
             // New and rewritten titles are added up as in edicao, so the results of all four runs
             // read alike.
             return r.ok ? qsizetype(r.inseridos + r.atualizados) : -1;
         }),
         QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARNUMBAN, "
                        "CARNOSSO, CARCONVENIO, CARCODIND, CARVALMUL, CARPERDES, CARVALCAR, CARVALPAG, CARDATVEN) "
                        "SELECT h.HISNUMUNI, h.HISANOLET, h.HISNUMMAT, 'E', '05', 1, '001', '9' || h.HISNUMMAT, '")
             + db::convenioDosEventos().chave()
             + QStringLiteral("', 'R$', 0, a.ALUPERDES, v.EVEVALEVE, v.EVEVALEVE, "
                              "DATEADD(COALESCE(NULLIF(a.ALUDATVEN, 0), 10) - 1 DAY TO CAST(? AS DATE)) ")
             + kAlunosDaEdicao
             + QStringLiteral("JOIN XOVDEVE v ON v.EVENUMUNI = h.HISNUMUNI AND v.EVECODEVE = '01' "
                              "WHERE h.HISANOLET = ? AND COALESCE(h.HISTIPMAT, '') <> 'A'"),
         {QDate(ano, kMes, 1), anoLetivo}, true, comParametros()},
    };
}

}  // namespace escola
