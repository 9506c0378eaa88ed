#include "Semeadas.h"
#include "Totais.h"

#include "db/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// The invariants over a school's history (HistoriaSemeada.h): each seed's
// school lived through two school years, with children moving between
// units, a year turn and children leaving. Each is worked out from what
// the history did (where each child studied, month by month) and the
// database's titles, never by the program's own rules.
namespace {

using namespace escolas;

QString texto(const MesEstudado& m)
{
    return QStringLiteral("unidade %1, RGM %2").arg(m.unidade, m.rgm);
}

// 1. A child is billed once for each month he studied, in the unit where he
// studied that month, and never twice across units; for a month he did
// not study, nowhere.
QStringList cadaMesCobradoUmaVez(const Historia& h, const QString&)
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMUNI, CARNUMMAT FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMPAR = ? AND CARTIPPAG = 'P' "
                             "AND CARNUMMAT = ?"));
    for (const Percurso& c : h.criancas) {
        const QString quem = QStringLiteral("%1 (RGM %2%3)")
                                 .arg(c.nome.left(24), c.rgms.join(QStringLiteral(", ")),
                                      c.como.isEmpty() ? QString() : QStringLiteral("; ") + c.como);
        for (const QString& ano : h.anos)
            for (int mes = 1; mes <= 12; ++mes) {
                QStringList cobrados;
                for (const QString& rgm : c.rgms) {
                    q.addBindValue(ano);
                    q.addBindValue(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
                    q.addBindValue(rgm);
                    if (!q.exec())
                        return achados << q.lastError().text();
                    while (q.next())
                        cobrados << QStringLiteral("unidade %1, RGM %2").arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
                }
                const std::optional<MesEstudado> estudou = c.em(ano, mes);
                const QString quando = QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
                if (!estudou && !cobrados.isEmpty())
                    achados << QStringLiteral("%1: cobrado em %2, quando não estudava (%3)").arg(quem, quando, cobrados.join(QStringLiteral("; ")));
                else if (estudou && cobrados.isEmpty())
                    achados << QStringLiteral("%1: %2 em %3 e não cobrado").arg(quem, texto(*estudou), quando);
                else if (estudou && (cobrados.size() > 1 || cobrados.first() != texto(*estudou)))
                    achados << QStringLiteral("%1: %2 em %3, cobrado em %4").arg(quem, texto(*estudou), quando, cobrados.join(QStringLiteral("; ")));
            }
    }
    return achados;
}

class Historias : public ::testing::TestWithParam<quint64> {};

// The history itself: every save, utility and run of the two years
// concluded, and children moved, left and stayed.
TEST_P(Historias, AEscolaViveDoisAnosPelasJanelas)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        QStringList achados;
        if (h.anos.size() != 2)
            achados << QStringLiteral("%1 anos vividos").arg(h.anos.size());
        return achados;
    });
}

TEST_P(Historias, CadaMesCobradoUmaVezNaUnidadeOndeEstudou)
{
    confereAHistoria(GetParam(), cadaMesCobradoUmaVez);
}

// 2. Each month's due-date list and cash closing of each school year of
// the history, in each unit, list every title due and every payment made
// in that month: their totals are an independent sum over those titles,
// whatever became of the enrolment of a child who moved.
TEST_P(Historias, ListasDoMesDeCadaAnoSomamOsTitulos)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        QStringList achados;
        for (const QString& ano : h.anos)
            achados << confereListasDoMes(h.doAno(ano));
        return achados;
    });
}

INSTANTIATE_TEST_SUITE_P(Sementes, Historias, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
