#include "Semeadas.h"
#include "db/Consulta.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// The children of a seeded history whose next school year is billed from
// August to July through the plan register (HistoriaSemeada.h): whatever
// generator of the edition bills a month's parcel in his unit, each of his
// monthly fees there falls due in the calendar year his plan rows put its
// month in (his calendar: February of school year y is February of y + 1),
// never in the month of the same name of the calendar year of the school
// year's number.
namespace {

using namespace escolas;

QStringList mensalidadesForaDoCalendario()
{
    // Each fee of a unit, school year and RGM whose plan rows there date its
    // month in another calendar year, and none in its own.
    const db::Resultado r = db::executa(QStringLiteral(
        "SELECT C.CARNUMUNI, C.CARANOLET, C.CARNUMMAT, C.CARNUMPAR, C.CARDATVEN FROM XOVDCAR C "
        "WHERE C.CARTIPPAG = 'P' AND C.CARDATVEN IS NOT NULL AND EXISTS (SELECT 1 FROM XOVDPLAN P WHERE "
        "P.PLANNUMUNI = C.CARNUMUNI AND P.PLANANOLET = C.CARANOLET AND P.PLANNUMMAT = C.CARNUMMAT "
        "AND EXTRACT(MONTH FROM P.PLANDATVEN) = EXTRACT(MONTH FROM C.CARDATVEN)) "
        "AND NOT EXISTS (SELECT 1 FROM XOVDPLAN P WHERE P.PLANNUMUNI = C.CARNUMUNI AND P.PLANANOLET = C.CARANOLET "
        "AND P.PLANNUMMAT = C.CARNUMMAT AND EXTRACT(YEAR FROM P.PLANDATVEN) = EXTRACT(YEAR FROM C.CARDATVEN) "
        "AND EXTRACT(MONTH FROM P.PLANDATVEN) = EXTRACT(MONTH FROM C.CARDATVEN)) "
        "ORDER BY 1, 2, 3, 4"));
    if (!r)
        return {QStringLiteral("os títulos não foram lidos: ") + r.mensagem()};
    QStringList achados;
    for (const QSqlRecord& l : r.linhas)
        achados << QStringLiteral("unidade %1, ano %2, RGM %3: a mensalidade %4 vence em %5, e o plano dele põe esse mês em outro ano")
                       .arg(l.value(0).toString().trimmed(), l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                            l.value(3).toString().trimmed(), l.value(4).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    return achados;
}

class MesesDoCalendario : public ::testing::TestWithParam<quint64> {};

TEST_P(MesesDoCalendario, CadaMensalidadeDoAnoDeAgostoAJulhoVenceNumMesDoPlano)
{
    confereAHistoria(GetParam(), [](const Historia&, const QString&) { return mensalidadesForaDoCalendario(); });
}

INSTANTIATE_TEST_SUITE_P(Sementes, MesesDoCalendario, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
