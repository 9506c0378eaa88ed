/*
 * Runs the student and family searches, and the save of family columns, against a test database.
 * SetUp seeds students of units 01 and 02, and the tests that need families insert them
 * themselves. A search returns an optional list: finding nothing is a present but empty list,
 * while an absent one counts as failure, with its text in erro. The mensagens member records
 * messages, and some tests require that none was shown.
 */
#include "masterdata/Pesquisas.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

using namespace masterdata;

namespace {

class Pesquisas : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The names are near misses of each other: 100% against 1000 and X_Y against XZY tell a
        // literal sign from a wildcard, MARIANA holds ANA only inside the name, and 00016 would
        // match ANA but belongs to unit 02.
        const char* alunos[][3] = {{"01", "00012", "ANA D'AVILA"},   {"01", "00013", "ANA 100% SILVA"},
                                   {"01", "00014", "ANA 1000 SILVA"}, {"01", "00015", "MARIANA SOUZA"},
                                   {"02", "00016", "ANA OUTRA UNIDADE"}, {"01", "00017", "ANAX_Y"},
                                   {"01", "00018", "ANAXZY"}};
        for (const auto& a : alunos)
            executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES (?, ?, ?)"),
                    {QString::fromUtf8(a[0]), QString::fromUtf8(a[1]), QString::fromUtf8(a[2])});
    }

    // Searches unit 01 and returns the matches in the order found, so callers check order as well
    // as content. With todas false the text must start the name; with true it may stand anywhere
    // in it.
    QStringList rgms(const QString& texto, bool todas = false)
    {
        QStringList lista;
        const auto achados = pesquisaAlunos(QStringLiteral("01"), texto, todas);
        EXPECT_TRUE(achados.has_value());
        // A failed search has already been reported by the EXPECT above; the empty fallback lets
        // the loop run without reading an absent value.
        for (const auto& a : achados.value_or(QList<AlunoEncontrado>{}))
            lista << a.rgm;
        return lista;
    }

    GravadorDeMensagens mensagens;
};

TEST_F(Pesquisas, NumeroProcuraORgmDeCincoDigitosDaUnidade)
{
    // The typed 12 has to be padded with zeros to 00012 to match the stored key.
    EXPECT_EQ(rgms(QStringLiteral("12")), QStringList{"00012"});
    // Student 00016 exists, but in unit 02.
    EXPECT_EQ(rgms(QStringLiteral("16")), QStringList{});
}

// In Portuguese alphabetical order: a blank or a sign before a digit, a
// digit before a letter ("ANAX_Y" before "ANAXZY").
TEST_F(Pesquisas, PrefixoDoNomeEmOrdemDeNome)
{
    // After the common "ANA 100", the % of 00013 sorts before the 0 of 00014; both come before
    // 00012, whose name goes on with the letter D.
    EXPECT_EQ(rgms(QStringLiteral("ANA")), (QStringList{"00013", "00014", "00012", "00017", "00018"}));
    EXPECT_EQ(rgms(QStringLiteral("ANA"), true),
              (QStringList{"00013", "00014", "00012", "00017", "00018", "00015"}));
}

// An accented initial sorts with its letter, not after Z: "ÁLVARO" before
// "BRUNO", "ÉRICO" after "ERICA" and before "MARIANA".
TEST_F(Pesquisas, NomesAcentuadosNaOrdemDoPortugues)
{
    const char* alunos[][2] = {{"00020", "ZÉLIA SOUZA"}, {"00021", "ÉRICO SOUZA"}, {"00022", "ERICA SOUZA"},
                               {"00023", "ÁLVARO SOUZA"}, {"00024", "BRUNO SOUZA"}, {"00025", "érica souza"}};
    for (const auto& a : alunos)
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', ?, ?)"),
                {QString::fromUtf8(a[0]), QString::fromUtf8(a[1])});
    // 00025 is absent because its "souza" is in small letters: the match respects case even though
    // the sort puts both cases together.
    EXPECT_EQ(rgms(QStringLiteral("SOUZA"), true), (QStringList{"00023", "00024", "00022", "00021", "00015", "00020"}));
    // A name is still told from the same name with other accents or case.
    EXPECT_EQ(rgms(QStringLiteral("ÉRICO")), QStringList{"00021"});
    // "érica souza" differs in accent and case and must stay out.
    EXPECT_EQ(rgms(QStringLiteral("ERICA")), QStringList{"00022"});
}

// The order of the names as Portuguese sorts them, whatever accents and case
// they were typed with: a letter with its accent or cedilla beside the
// letter, capitals and small letters together, a shorter name before the
// longer one it starts; names that differ only by accents or case stay two
// names, the one without accents first.
TEST_F(Pesquisas, OrdemDosNomesComoOPortuguesOrdena)
{
    // The whole list is compared below, so the students seeded by SetUp have to go first.
    executa(QStringLiteral("DELETE FROM XOVDALU"));
    const char* emOrdem[] = {"ÁLVARO",  "ANA",    "Ana Maria", "ANAÍS",     "ANDRÉ",     "Ângela", "CAIO",
                             "ÇAIO",    "CASSIO", "CÁSSIO",    "cecília",   "CONCEICAO", "CONCEIÇÃO", "D'ÁVILA",
                             "DAVI",    "ERICA",  "ERICO",     "ÉRICO",     "érico",     "F",      "OLGA",
                             "ÖZIL",    "STRAUSS", "Strauß",   "ZÉLIA"};
    // A permutation of the indexes 0 to 24, each used once. The first row written is number 20,
    // OLGA, which gets 00101, so neither insertion order nor RGM order can produce the expected
    // list by chance.
    const int ordemDeGravacao[] = {20, 3, 17, 0, 24, 11, 6, 14, 1, 22, 9, 18, 2, 13, 5, 21, 16, 8, 23, 12, 7, 19, 4, 15, 10};
    QStringList esperado;
    for (const char* nome : emOrdem)
        esperado << QString::fromUtf8(nome);
    int rgm = 100;
    for (int i : ordemDeGravacao)
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', ?, ?)"),
                {QStringLiteral("%1").arg(++rgm, 5, 10, QLatin1Char('0')), esperado[i]});
    QStringList nomes;
    // An empty text with todas true matches every name. value_or returns the list by value, so the
    // loop keeps it alive after the optional is gone.
    for (const AlunoEncontrado& a : pesquisaAlunos(QStringLiteral("01"), QString(), true).value_or(QList<AlunoEncontrado>{}))
        nomes << a.nome;
    EXPECT_EQ(nomes, esperado);
}

// A name changed by the family's save takes its new place in the order.
TEST_F(Pesquisas, NomeMudadoTomaSeuLugarNaOrdem)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'ZECA')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00002', 'JOSUÉ')"));
    const auto pais = [] {
        QStringList lista;
        for (const QSqlRecord& r : pesquisaResponsaveis(QStringLiteral("01"), QString(), NomeDaFamilia::Pai).value_or(QList<QSqlRecord>{}))
            lista << r.value("RESNOMPAI").toString();
        return lista;
    };
    EXPECT_EQ(pais(), (QStringList{QStringLiteral("JOSUÉ"), QStringLiteral("ZECA")}));
    // Only family 00001 changes, from ZECA to ÁBNER, which moves it from last to first. A sort
    // position kept from the old name would leave it behind JOSUÉ.
    ASSERT_TRUE(gravaColunasDaFamilia(QStringLiteral("00001"), QString(), {{QStringLiteral("RESNOMPAI"), QStringLiteral("ÁBNER")}}));
    EXPECT_EQ(pais(), (QStringList{QStringLiteral("ÁBNER"), QStringLiteral("JOSUÉ")}));
}

TEST_F(Pesquisas, AspasPorcentoESublinhadoSaoLiterais)
{
    // The apostrophe would end a string literal if the text were pasted into the SQL.
    EXPECT_EQ(rgms(QStringLiteral("ANA D'")), QStringList{"00012"});
    // As a wildcard the % would also bring 00014, "ANA 1000 SILVA".
    EXPECT_EQ(rgms(QStringLiteral("ANA 100%")), QStringList{"00013"});
    // As a wildcard the _ would also bring 00018, "ANAXZY".
    EXPECT_EQ(rgms(QStringLiteral("ANAX_")), QStringList{"00017"});
    // "ANA 100% SILVA" has a blank between the sign and SILVA, so the literal text occurs in no
    // name.
    EXPECT_EQ(rgms(QStringLiteral("%SILVA"), true), QStringList{});
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// A text longer than the column it is looked for in (pasted into a search
// box) finds nothing and is no failure; a name that fills its column is
// still found by its whole text.
TEST_F(Pesquisas, TextoMaiorQueAColunaNaoAchaNadaENaoFalha)
{
    const QString enorme(10000, QLatin1Char('A'));
    for (bool todas : {false, true}) {
        QString erro;
        const auto achados = pesquisaAlunos(QStringLiteral("01"), enorme, todas, &erro);
        ASSERT_TRUE(achados.has_value()) << erro.toStdString();
        EXPECT_TRUE(achados->isEmpty());
    }
    // 4 + 46 = 50 characters, the full width of the column; one more Z below must find nothing.
    const QString cheio = QStringLiteral("ANA ") + QString(46, QLatin1Char('Z'));
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00019', ?)"), {cheio});
    EXPECT_EQ(rgms(cheio), QStringList{"00019"});
    EXPECT_EQ(rgms(cheio + QLatin1Char('Z')), QStringList{});
    // The stored names consist of the same letter as the long search text. A search that cut the
    // text to the column width of 40 or 200 would wrongly find this family.
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER) "
                           "VALUES ('01', '00001', ?, ?, ?)"),
            {QString(40, QLatin1Char('A')), QString(40, QLatin1Char('A')), QString(200, QLatin1Char('A'))});
    for (NomeDaFamilia nome : {NomeDaFamilia::Pai, NomeDaFamilia::Mae, NomeDaFamilia::Terceiro}) {
        QString erro;
        const auto achados = pesquisaResponsaveis(QStringLiteral("01"), enorme, nome, &erro);
        ASSERT_TRUE(achados.has_value()) << erro.toStdString();
        EXPECT_TRUE(achados->isEmpty());
    }
    // The worst case for literal matching: if every sign needs an escape character, the 200 typed
    // characters become a pattern of 400, longer than the column itself.
    executa(QStringLiteral("UPDATE XOVDRES SET RESNOMTER = ?"), {QString(200, QLatin1Char('%'))});
    QString erro;
    const auto terceiro = pesquisaResponsaveis(QStringLiteral("01"), QString(200, QLatin1Char('%')), NomeDaFamilia::Terceiro, &erro);
    ASSERT_TRUE(terceiro.has_value()) << erro.toStdString();
    EXPECT_EQ(terceiro->size(), 1);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(Pesquisas, ResponsaveisPorNomeEFilhos)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('01', '00001', 'ZECA', 'SILVIA')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('01', '00002', 'ABEL', 'SILMARA')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('02', '00003', 'BIA', 'SILENE')"));
    // Four students get the family code, but 00016 is of unit 02, so filhosDaFamilia must return
    // three.
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNUMCOD = '00001' WHERE ALUNUMMAT IN ('00012', '00013', '00015', '00016')"));
    const auto maes = pesquisaResponsaveis(QStringLiteral("01"), QStringLiteral("SIL"), NomeDaFamilia::Mae);
    // Stops the test before the optional is dereferenced.
    ASSERT_TRUE(maes);
    ASSERT_EQ(maes->size(), 2);
    // SILMARA was inserted after SILVIA, so the order comes from the name. SILENE would sort
    // before both but is of unit 02.
    EXPECT_EQ(maes->at(0).value("RESNOMMAE").toString(), "SILMARA");
    EXPECT_EQ(maes->at(1).value("RESNOMMAE").toString(), "SILVIA");
    const auto filhos = filhosDaFamilia(QStringLiteral("01"), QStringLiteral("00001"));
    ASSERT_TRUE(filhos);
    EXPECT_EQ(filhos->size(), 3);
    for (const QSqlRecord& r : *filhos)
        EXPECT_EQ(r.value("ALUNUMCOD").toString(), "00001");
}

TEST_F(Pesquisas, GravaColunasDaFamilia)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'ZECA')"));
    // One call takes several column and value pairs, here a text and an integer.
    ASSERT_TRUE(gravaColunasDaFamilia(QStringLiteral("00001"), QString(),
                                      {{QStringLiteral("RESNOMPAI"), QStringLiteral("JOSÉ")},
                                       {QStringLiteral("RESPAIRAM"), 12}}));
    EXPECT_EQ(valor(QStringLiteral("SELECT RESNOMPAI FROM XOVDRES")).toString(), QStringLiteral("JOSÉ"));
    QString erro;
    // A value that cannot be saved must give false and a text in erro.
    EXPECT_FALSE(gravaColunasDaFamilia(QStringLiteral("00001"), QString(),
                                       {{QStringLiteral("RESDESUFE"), QStringLiteral("SPX")}}, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

}  // namespace
