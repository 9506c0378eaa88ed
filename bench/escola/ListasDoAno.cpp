/*
 * Describes four reads of a school year's titles for the benchmark. The first three open a report
 * window and hand it to pelaJanela with the names of two controls; each is set beside a statement
 * for the window's rows and a plain join of the same tables. The fourth works without a window: it
 * lists the unit's students, reads each one's titles separately and returns the total, against a
 * single read of them all. The lambdas run later, through naEscola, so they hold their own copies
 * of what they need.
 */
#include "ListasDoAno.h"

#include "app/Sessao.h"
#include "db/ConsultaPorLinha.h"
#include "db/Familias.h"
#include "reports/finance/Comum.h"
#include "reports/finance/TRel_Vencimento_Quelm.h"
#include "reports/finance/TfrmBaiManual.h"
#include "reports/finance/Tlista_map_fina.h"

#include <QDate>
#include <QDateEdit>

namespace escola {

// ano and pelaJanela are captured by value below, since the entries outlive this call.
QList<Operacao> listasDoAno(const NaEscola& naEscola, int ano, const PelaJanela& pelaJanela)
{
    const QString anoLetivo = QString::number(ano);
    // The plain join a user would write for the same rows: each title with
    // its year record, student and class, inner joins by unit.
    const QString juncaoSimples = QStringLiteral(
        "JOIN XOVDHIS h ON h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = d.CARANOLET AND h.HISNUMMAT = d.CARNUMMAT "
        "JOIN XOVDALU a ON a.ALUNUMUNI = d.CARNUMUNI AND a.ALUNUMMAT = d.CARNUMMAT "
        "JOIN XOVDCLA c ON c.CLANUMUNI = d.CARNUMUNI AND c.CLACODSER = h.HISNUMSER ");
    // Bound values follow the order of the question marks: the nosso-numero list takes the year,
    // the lower limit, then the first and last day. The test CARDATVEN > ? also drops titles with
    // no due date, because a comparison with null is not true. Aliases in the plain joins must
    // match those in juncaoSimples, where d stands for XOVDCAR and has to be named before it is
    // appended.
    return {
        {"due-date list, year (window)",
         naEscola([pelaJanela] {
             // A new window for each call, so no rows or filters stay from the one before.
             TRel_Vencimento_Quelm janela;
             return pelaJanela(janela, {"sbExecute", "printa"});
         }),
         QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
                        "CARCHEQUE, CARPERDES, ALUNOMALU, ALUNUMMAT, ALUPERDES, CLAVALIND, CARVALLIQ, HISTIPMAT, "
                        "HISNUMSER, HISNUMUNI, HISTIPTUR ")
             + financeiro::titulosComAMatricula()
             + QStringLiteral("WHERE CARANOLET = ? AND CARDATVEN > ? ORDER BY CARNUMUNI, CARDATVEN, HISNUMSER, HISTIPTUR"),
         {anoLetivo, QDate(1900, 1, 1)}, false, {},
         QStringLiteral("SELECT d.CARNUMMAT, d.CARVALCAR, d.CARVALPAG, d.CARDATVEN, d.CARDATPAG, d.CARNUMPAR, d.CARTIPBAI, "
                        "d.CARCONCHE, d.CARCHEQUE, d.CARPERDES, a.ALUNOMALU, a.ALUNUMMAT, a.ALUPERDES, c.CLAVALIND, "
                        "d.CARVALLIQ, h.HISTIPMAT, h.HISNUMSER, h.HISNUMUNI, h.HISTIPTUR FROM XOVDCAR d ")
             + juncaoSimples
             + QStringLiteral("WHERE d.CARANOLET = ? AND d.CARDATVEN > ? ORDER BY d.CARNUMUNI, d.CARDATVEN, h.HISNUMSER, "
                              "h.HISTIPTUR"),
         {anoLetivo, QDate(1900, 1, 1)}},
        {"nosso-numero list, year (window)",
         naEscola([pelaJanela, ano] {
             // Unlike the other two windows, this one needs its period set before it is handed to
             // pelaJanela.
             Tfrm_NossoNum janela;
             // findChild gives null when no QDateEdit has that name, and the result is used
             // directly, so the names must match the window's. The two dates are also the BETWEEN
             // limits of both statements; with a period inside one school year, the test on
             // payment or lower limit beside it already holds for every row.
             janela.findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(QDate(ano, 1, 1));
             janela.findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(QDate(ano, 12, 31));
             return pelaJanela(janela, {"btBuscar", "btImp"});
         }),
         QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
                        "CARCHEQUE, CARPERDES, CARNOSSO, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, "
                        "RESNUMTEL, CLAVALIND, CARVALLIQ FROM XOVDCAR, XOVDHIS, XOVDALU, XOVDRES, XOVDCLA "
                        "WHERE CARANOLET = ? AND CARNUMUNI = HISNUMUNI AND CARNUMUNI = ALUNUMUNI "
                        "AND CARNUMUNI = CLANUMUNI AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT "
                        "AND CARNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND ")
             + db::familiaDoAluno()
             + QStringLiteral(" AND (CARDATPAG IS NOT NULL OR CARDATVEN > ?) AND CARDATVEN BETWEEN ? AND ? "
                              "ORDER BY CARNUMUNI, CARNUMPAR, CARNUMMAT, CARTIPPAG, CARCODEVE"),
         {anoLetivo, QDate(1900, 1, 1), QDate(ano, 1, 1), QDate(ano, 12, 31)}, false, {},
         QStringLiteral("SELECT d.CARNUMMAT, d.CARVALCAR, d.CARVALPAG, d.CARDATVEN, d.CARDATPAG, d.CARNUMPAR, d.CARTIPBAI, "
                        "d.CARCONCHE, d.CARCHEQUE, d.CARPERDES, d.CARNOSSO, a.ALUNOMALU, a.ALUMAERES, r.RESNOMPAI, "
                        "r.RESNOMMAE, r.RESNOMTER, r.RESNUMTEL, c.CLAVALIND, d.CARVALLIQ FROM XOVDCAR d ")
             + juncaoSimples
             + QStringLiteral("JOIN XOVDRES r ON r.RESNUMUNI = a.ALUNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
                              "WHERE d.CARANOLET = ? AND (d.CARDATPAG IS NOT NULL OR d.CARDATVEN > ?) "
                              "AND d.CARDATVEN BETWEEN ? AND ? "
                              "ORDER BY d.CARNUMUNI, d.CARNUMPAR, d.CARNUMMAT, d.CARTIPPAG, d.CARCODEVE"),
         {anoLetivo, QDate(1900, 1, 1), QDate(ano, 1, 1), QDate(ano, 12, 31)}},
        {"graphic financial map, open parcels, year (window)",
         naEscola([pelaJanela] {
             // The statements compared with this window have no condition on CARDATPAG: they read
             // paid and open monthly titles alike and return the date that tells them apart.
             Tlista_map_fina2 janela;
             return pelaJanela(janela, {"sbPesquisar1", "sbPrinter1"});
         }),
         // The monthly titles of the year with their year record, student
         // and class, as the lists of titles read them.
         QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, CARANOLET, CARNUMPAR, CARVALCAR, CARDATVEN, CARDATPAG ")
             + financeiro::titulosComAMatricula()
             + QStringLiteral("WHERE CARANOLET = ? AND CARTIPPAG = 'P' "
                              "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMPAR, CARTIPPAG"),
         {anoLetivo}, false, {},
         QStringLiteral("SELECT d.CARNUMUNI, d.CARNUMMAT, d.CARNUMPAR, d.CARVALCAR, d.CARDATVEN, d.CARDATPAG, "
                        "h.HISNUMSER, h.HISTIPTUR, h.HISNUMCHA, a.ALUNOMALU, a.ALUNUMCOD FROM XOVDCAR d ")
             + juncaoSimples
             + QStringLiteral("WHERE d.CARANOLET = ? AND d.CARTIPPAG = 'P' "
                              "ORDER BY d.CARNUMUNI, d.CARNUMMAT, d.CARNUMPAR"),
         {anoLetivo}},
        // Many short lists, as a clerk's day reads them (a child's titles
        // at the counter, in his position, in his letter): each student's
        // titles of the year with his record and class, one read a student,
        // row by row, against the same rows of every student in one read.
        {"each student's titles, a read each (row by row)",
         naEscola([anoLetivo]() -> qsizetype {
             // Taken when the run is called, so it follows the session's current unit.
             const QString unidade = sessao().UnidadeAtual;
             QStringList rgms;
             // The whole list of RGMs is in memory before the first title is read, so the reads
             // follow one another instead of nesting. A failure here gives -1, not an empty
             // school's 0.
             if (!db::percorre(QStringLiteral("SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ?"),
                               {unidade, anoLetivo}, [&](const QSqlRecord&) { rgms.clear(); },
                               [&](const db::LinhaLida& l) { rgms << l.value(0).toString(); }))
                 return -1;
             // Built once outside the loop; only the bound RGM changes from student to student.
             const QString titulos = QStringLiteral(
                 "SELECT CARNUMPAR, CARTIPPAG, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, ALUNOMALU, HISNUMSER, "
                 "HISTIPTUR, CLAVALIND ") + financeiro::titulosComAMatricula()
                 + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? ORDER BY CARNUMPAR, CARTIPPAG");
             qsizetype linhas = 0;
             for (const QString& rgm : std::as_const(rgms)) {
                 // Counted apart from linhas so that the reset in the first callback touches this
                 // student alone: after students with 12 and 10 titles, linhas stays at 22
                 // whatever happens to the third's count.
                 qsizetype doAluno = 0;
                 const auto leu = db::percorre(titulos, {unidade, anoLetivo, rgm}, [&](const QSqlRecord&) { doAluno = 0; },
                                               [&](const db::LinhaLida& l) {
                                                   // Ten is the number of columns in titulos. Each
                                                   // value is fetched and dropped, so the run pays for
                                                   // reading the fields and not just for stepping
                                                   // through rows; a column added to the query needs
                                                   // this limit raised.
                                                   for (int c = 0; c < 10; ++c)
                                                       (void)l.value(c);
                                                   ++doAluno;
                                               });
                 // One failed read gives up the whole run, since a partial total would pass for a
                 // real one.
                 if (!leu)
                     return -1;
                 // A student without titles adds 0 but still costs a read.
                 linhas += doAluno;
             }
             // The total covers one unit, while the statement beside it reads all units at once
             // and selects CARNUMMAT as well, to tell the students apart.
             return linhas;
         }),
         QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARTIPPAG, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, ALUNOMALU, "
                        "HISNUMSER, HISTIPTUR, CLAVALIND ") + financeiro::titulosComAMatricula()
             + QStringLiteral("WHERE CARANOLET = ? ORDER BY CARNUMUNI, CARNUMMAT, CARNUMPAR, CARTIPPAG"),
         {anoLetivo}},
    };
}

}  // namespace escola
