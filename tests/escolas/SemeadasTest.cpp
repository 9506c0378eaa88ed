#include "Semeadas.h"

#include "db/Banco.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// The seeded schools themselves: a seed always gives the same shape, the
// CI's seeds reach every shape the generator offers, and the school the
// saves make holds what its shape says.
namespace {

using namespace escolas;

TEST(FormasDasSementes, AMesmaSementeDaAMesmaEscola)
{
    for (quint64 s : {0ull, 7ull, 123456789ull})
        EXPECT_EQ(sorteia(s).descreve(), sorteia(s).descreve());
    EXPECT_NE(sorteia(1).descreve(), sorteia(2).descreve());
}

// The seeds of a commit are the same on every run and machine, and another
// commit draws others; the run's own are printed with the command that
// reproduces one.
TEST(FormasDasSementes, AsSementesDoCommitSaoAsMesmasACadaExecucao)
{
    const QString commit = QStringLiteral("46cbdb2b0c5e7d3a9f1e2d4c6b8a0f1e3d5c7b9a");
    EXPECT_EQ(sementesDoCommit(commit), sementesDoCommit(commit));
    EXPECT_NE(sementesDoCommit(commit), sementesDoCommit(QStringLiteral("1616c7b00000000000000000000000000000000f")));
    for (const quint64 s : sementesDoCommit(commit))
        EXPECT_GE(s, 1000u);
    EXPECT_TRUE(sementesDoCommit(QString()).isEmpty());
    QStringList lista;
    for (const quint64 s : sementesDoCommit(commitDasSementes()))
        lista << QString::number(s);
    std::printf("sementes do commit %s: %s\nreproduz uma: MORVALINE_SEMENTE=<semente> build/tests/escolas/escolas_tests "
                "(ou MORVALINE_COMMIT=%s para as mesmas sementes)\n",
                qPrintable(commitDasSementes().isEmpty() ? QStringLiteral("(nenhum)") : commitDasSementes()),
                qPrintable(lista.join(QStringLiteral(", "))), qPrintable(commitDasSementes()));
}

TEST(FormasDasSementes, AsSementesDaIntegracaoChegamATodaForma)
{
    QSet<int> unidades, edicoes, anos, dias;
    bool textosCheios[3] = {false, false, false};
    bool fevereiroBissexto = false, faixaDe9A10 = false, gemeos = false;
    for (quint64 s : sementesDaIntegracao()) {
        const Forma f = sorteia(s);
        fevereiroBissexto |= f.ano == 2028 && f.mesDasNotas == 2;
        // A first parcel typed with one digit, a last one with two.
        faixaDe9A10 |= f.parcelaInicial.trimmed().size() == 1 && f.parcelaFinal.trimmed().toInt() >= 10;
        unidades.insert(int(f.unidades.size()));
        edicoes.insert(f.edicao);
        anos.insert(f.ano);
        for (const QString& u : f.unidades)
            textosCheios[0] |= u.size() == 60;
        for (const Familia& familia : f.familias) {
            textosCheios[2] |= familia.terceiro.size() == 200;
            for (const Filho& c : familia.filhos) {
                dias.insert(c.dia);
                gemeos |= c.gemeo;
                textosCheios[1] |= c.nome.size() == 50;
                EXPECT_LE(c.desconto.size(), 13) << c.desconto.toStdString();
            }
        }
    }
    EXPECT_EQ(unidades, (QSet<int>{1, 2, 3, 4}));
    for (int e = 0; e <= 14; ++e)
        EXPECT_TRUE(edicoes.contains(e)) << e;
    EXPECT_EQ(anos, (QSet<int>{2027, 2028}));
    for (int d : {0, 29, 30, 31})
        EXPECT_TRUE(dias.contains(d)) << d;
    EXPECT_TRUE(textosCheios[0] && textosCheios[1] && textosCheios[2]);
    EXPECT_TRUE(fevereiroBissexto);
    EXPECT_TRUE(faixaDe9A10);
    // Twins in one class under one roll-call number: the family title's
    // child is told apart by his RGM alone.
    EXPECT_TRUE(gemeos);
}

TEST(FormasDasSementes, UmaFormaMenorTemMenosUnidadesFamiliasOuFilhos)
{
    const Forma f = sorteia(3);  // four units
    ASSERT_EQ(f.unidades.size(), 4);
    const QList<Forma> menores = escolas::menores(f);
    ASSERT_FALSE(menores.isEmpty());
    EXPECT_EQ(menores.first().unidades.size(), 3);
    for (const Forma& m : menores)
        EXPECT_TRUE(m.unidades.size() < f.unidades.size() || m.alunos() < f.alunos() || m.descreve() != f.descreve());
}

// The rows of the school against its shape: each student once, in the
// unit, series, class and enrolment type typed, with the name typed whole;
// the children of a family under one family code; each unit's series at
// the fee typed.
QStringList escolaComoAForma(const Escola& e, const QString&)
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT H.HISNUMUNI, H.HISNUMSER, H.HISTIPTUR, H.HISTIPMAT, A.ALUNOMALU, A.ALUNUMCOD, "
                             "(SELECT COUNT(*) FROM XOVDHIS X WHERE X.HISNUMMAT = H.HISNUMMAT AND X.HISANOLET = H.HISANOLET) "
                             "FROM XOVDHIS H JOIN XOVDALU A ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT "
                             "WHERE H.HISANOLET = ? AND H.HISNUMMAT = ?"));
    for (const Aluno& a : e.alunos) {
        q.addBindValue(e.ano);
        q.addBindValue(a.rgm);
        if (!q.exec() || !q.next()) {
            achados << QStringLiteral("RGM %1: sem matrícula em %2").arg(a.rgm, e.ano);
            continue;
        }
        const QString obtido = QStringList{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                           q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                           q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                                           q.value(6).toString()}
                                   .join(QLatin1Char('|'));
        const QString esperado =
            QStringList{a.unidade, a.serie, a.turma, a.tipo, a.nome, a.familia, QStringLiteral("1")}.join(QLatin1Char('|'));
        if (obtido != esperado)
            achados << QStringLiteral("RGM %1: %2 em vez de %3").arg(a.rgm, obtido, esperado);
    }
    for (const Aluno& a : e.alunos)
        for (const Aluno& b : e.alunos)
            if (a.indiceDaFamilia == b.indiceDaFamilia && a.familia != b.familia)
                achados << QStringLiteral("RGM %1 e %2, da mesma família, com códigos %3 e %4").arg(a.rgm, b.rgm, a.familia, b.familia);
    QSqlQuery c(db::ibdb());
    c.prepare(QStringLiteral("SELECT CAST(ROUND(CLAVALIND * 100, 0) AS BIGINT) FROM XOVDCLA WHERE CLANUMUNI = ? AND CLACODSER = ?"));
    for (auto i = e.mensalidade.cbegin(); i != e.mensalidade.cend(); ++i) {
        c.addBindValue(i.key().section(QLatin1Char('|'), 0, 0));
        c.addBindValue(i.key().section(QLatin1Char('|'), 1, 1));
        if (!c.exec() || !c.next() || c.value(0).toLongLong() != i.value())
            achados << QStringLiteral("série %1: mensalidade %2 em vez de %3").arg(i.key()).arg(c.value(0).toLongLong()).arg(i.value());
    }
    return achados;
}

class EscolaSemeada : public ::testing::TestWithParam<quint64> {};

TEST_P(EscolaSemeada, AEscolaFeitaPelasJanelasEAQueAFormaDescreve)
{
    confereASemente(GetParam(), escolaComoAForma);
}

INSTANTIATE_TEST_SUITE_P(Sementes, EscolaSemeada, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
