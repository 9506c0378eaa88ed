#include "app/MatriculaAutomatica.h"
#include "db/Consulta.h"
#include "app/UtilitariosDoAno.h"
#include "db/Banco.h"
#include "support/NaEscolaDasJanelas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

// The maintenance utilities run on the school as its windows made it: two
// units sharing series codes and a family, full-width names.
namespace {

class UtilitariosNaEscola : public NaEscolaDasJanelas {
protected:
    // "unit/name:series class roll" of every record of the year, in RGM order.
    QString registrosDe(const QString& ano)
    {
        QStringList s;
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT HISNUMUNI, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HIS_CARNE, HIS_ARQ_REM "
                                 "FROM XOVDHIS WHERE HISANOLET = ? ORDER BY HISNUMMAT, HISNUMUNI"));
        q.addBindValue(ano);
        EXPECT_TRUE(q.exec());
        while (q.next())
            s << q.value(0).toString() + QLatin1Char('/') + escola->rgm.key(q.value(1).toString()) + QLatin1Char(':')
                     + q.value(2).toString() + q.value(3).toString() + q.value(4).toString() + q.value(5).toString()
                     + q.value(6).toString();
        return s.join(QLatin1Char(' '));
    }
};

}  // namespace

TEST_F(UtilitariosNaEscola, AutomaticEnrolmentCarriesEachStudentOfTheUnitOnceIntoItsOwnNextSeries)
{
    const QString proximo = proximoAnoLetivo(escola->ano);
    ResultadoDaMatriculaAutomatica r = TransfereAlunos(QStringLiteral("02"), escola->ano);
    ASSERT_TRUE(r.concluida) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_EQ(registrosDe(proximo), QStringLiteral("02/F3:2SA01SS"));

    r = TransfereAlunos(QStringLiteral("01"), escola->ano);
    ASSERT_TRUE(r.concluida) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 2);  // F1 and BOLSISTA; F2 and MUITAS are in the last series
    EXPECT_EQ(r.saidos, 1);
    EXPECT_EQ(registrosDe(proximo), QStringLiteral("01/F1:2SA01SS 01/BOLSISTA:2SA03SS 02/F3:2SA01SS"));

    // A second run finds them enrolled and writes nothing more.
    r = TransfereAlunos(QStringLiteral("01"), escola->ano);
    ASSERT_TRUE(r.concluida) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_EQ(r.jaMatriculados, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = ?"), {proximo}), 3);
}

// The parameters of the next year are filed in November, through the
// window, the "Matrículas Efetuadas" box left empty. The year-end run of the
// current year passes once; its refusal afterwards changes no row of another
// year, and the next year still runs its own.
TEST_F(UtilitariosNaEscola, ARefusedYearEndRunLeavesTheYearFiledAheadToRunItsOwn)
{
    const QString proximo = proximoAnoLetivo(escola->ano);
    QString erro;
    for (const char* unidade : {"01", "02"})
        ASSERT_TRUE(escola_das_janelas::cadastraParametros(QLatin1String(unidade), proximo, &erro)) << erro.toStdString();
    const auto parametros = [] {
        QStringList s;
        QSqlQuery q(db::ibdb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM XOVDPAR ORDER BY PARDATLET, PARNUMUNI")));
        const int colunas = db::colunasDe(q).count();
        while (q.next()) {
            QStringList linha;
            for (int i = 0; i < colunas; ++i)
                linha << q.value(i).toString();
            s << linha.join(QLatin1Char('|'));
        }
        return s;
    };

    EXPECT_EQ(confirmaMatriculas(escola->ano).situacao, SituacaoDoUtilitario::Executado);
    const QStringList antes = parametros();
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(confirmaMatriculas(escola->ano).situacao, SituacaoDoUtilitario::Recusado);
        EXPECT_EQ(zeraDescontos(escola->ano).situacao, SituacaoDoUtilitario::Recusado);
    }
    EXPECT_EQ(parametros(), antes);
    EXPECT_EQ(zeraDescontos(proximo).situacao, SituacaoDoUtilitario::Executado);
    EXPECT_EQ(confirmaMatriculas(proximo).situacao, SituacaoDoUtilitario::Recusado);
}
