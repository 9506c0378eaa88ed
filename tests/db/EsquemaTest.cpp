#include "db/Banco.h"
#include "db/Dinheiro.h"
#include "db/Esquema.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/BancoDeTeste.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cctype>
#include <tuple>
#include <utility>

TEST(ComandosDoPasso, SplitsAtSemicolonsAndSkipsComments)
{
    const auto comandos = db::comandosDoPasso(QStringLiteral("-- a table\nCREATE TABLE A (X INTEGER);\n\n"
                                                             "INSERT INTO A VALUES (1);\nINSERT INTO A\n VALUES (2);\n"));
    ASSERT_EQ(comandos.size(), 3);
    EXPECT_EQ(comandos[0], QStringLiteral("CREATE TABLE A (X INTEGER)"));
    EXPECT_EQ(comandos[2], QStringLiteral("INSERT INTO A\n VALUES (2)"));
}

// A trigger's body holds ";": between "SET TERM ^ ;" and "SET TERM ; ^" a
// statement ends at "^", as in isql.
TEST(ComandosDoPasso, ATriggerBodyEndsAtTheTerminatorSetForIt)
{
    const auto comandos = db::comandosDoPasso(QStringLiteral(
        "ALTER TABLE A ADD B INTEGER;\nSET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n"
        "  NEW.B = 1;\n  NEW.C = 2;\nEND^\nSET TERM ; ^\nUPDATE A SET B = 1;\n"));
    ASSERT_EQ(comandos.size(), 3);
    EXPECT_EQ(comandos[0], QStringLiteral("ALTER TABLE A ADD B INTEGER"));
    EXPECT_EQ(comandos[1], QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS\nBEGIN\n  NEW.B = 1;\n  NEW.C = 2;\nEND"));
    EXPECT_EQ(comandos[2], QStringLiteral("UPDATE A SET B = 1"));
}

class EsquemaTest : public BancoDeTeste {};

TEST_F(EsquemaTest, TemplateHasEveryStepAndReapplyingChangesNothing)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_ESQUEMA")), db::passosDoEsquema().size());
    for (const char* tabela : {"XOVDUNI", "XOVDUSU", "XOVDPAR", "XOVDLOG"})
        EXPECT_TRUE(db::ibdb().tables().contains(QString::fromLatin1(tabela))) << tabela;
    QString erro;
    EXPECT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_ESQUEMA")), db::passosDoEsquema().size());
}

// Columns the shared table definitions name that a later step added.
TEST_F(EsquemaTest, SharedColumnsAddedLaterArePresent)
{
    for (const char* coluna : {"XOVDHIS.HISBANCAR"}) {
        const QStringList partes = QString::fromLatin1(coluna).split(QLatin1Char('.'));
        EXPECT_TRUE(db::ibdb().record(partes[0]).contains(partes[1])) << coluna;
    }
}

TEST_F(EsquemaTest, UpgradeAppliesOnlyTheMissingSteps)
{
    // An older database: the last step is not recorded and its tables are gone.
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("001_shell.sql")});
    for (const char* tabela : {"XOVDUNI", "XOVDUSU", "XOVDPAR", "XOVDLOG"})
        executa(QStringLiteral("DROP TABLE ") + QString::fromLatin1(tabela));
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_TRUE(db::ibdb().tables().contains(QStringLiteral("XOVDPAR")));
}

// A database made before the report indexes gets them from the upgrade,
// without the one of unit and RGM that a later step leaves to the index of
// RGM and year.
TEST_F(EsquemaTest, UpgradeBringsTheReportIndexesToAnOlderDatabase)
{
    const QStringList indices{"IX_XOVDCAR_PAGAMENTO", "IX_XOVDEVE2_ALUNO", "IX_XOVDCAR_ALUNO"};
    auto existe = [&](const QString& indice) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {indice}) == 1;
    };
    ASSERT_TRUE(existe(indices[0]) && existe(indices[1]));
    ASSERT_FALSE(existe(indices[2]));
    executa(QStringLiteral("DROP INDEX ") + indices[0]);
    executa(QStringLiteral("DROP INDEX ") + indices[1]);
    for (const char* passo : {"130_report_indexes.sql", "330_titles_by_student_one_index.sql"})
        executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QLatin1String(passo)});
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_TRUE(existe(indices[0]));
    EXPECT_TRUE(existe(indices[1]));
    EXPECT_FALSE(existe(indices[2]));
}

// The index of the month of payment reaches a database made before it; and
// a step cut after its index was made, before the step was recorded, is
// applied again without failing on the index it finds.
TEST_F(EsquemaTest, UpgradeMakesTheIndexOfTheMonthOfPaymentOnceWhereverItStopped)
{
    const QString indice = QStringLiteral("IX_XOVDCAR_MES_DO_PAGAMENTO");
    auto existe = [&] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {indice}) == 1;
    };
    ASSERT_TRUE(existe());
    for (const bool cortado : {false, true}) {
        if (!cortado)
            executa(QStringLiteral("DROP INDEX ") + indice);
        executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"),
                {QStringLiteral("510_titles_by_month_of_payment.sql")});
        QString erro;
        EXPECT_TRUE(db::aplicaEsquema(&erro)) << (cortado ? "cut" : "older") << ": " << erro.toStdString();
        EXPECT_TRUE(existe()) << (cortado ? "cut" : "older");
    }
}

// The triggers by which a title holds its record reach a database made
// before them; a step cut after them, before it was recorded, is applied
// again without failing on the triggers it finds.
TEST_F(EsquemaTest, UpgradeMakesATitleHoldItsRecordWhereverItStopped)
{
    const QStringList gatilhos{QStringLiteral("MORVALINE_TITULO_SEGURA_HIS"), QStringLiteral("MORVALINE_FAMILIA_SEGURA_HIS")};
    auto existem = [&] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN (?, ?) "
                                    "AND RDB$TRIGGER_INACTIVE = 0"),
                     {gatilhos[0], gatilhos[1]});
    };
    ASSERT_EQ(existem(), 2);
    for (const bool cortado : {false, true}) {
        if (!cortado)
            for (const QString& g : gatilhos)
                executa(QStringLiteral("DROP TRIGGER ") + g);
        executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"),
                {QStringLiteral("520_a_title_holds_its_record.sql")});
        QString erro;
        EXPECT_TRUE(db::aplicaEsquema(&erro)) << (cortado ? "cut" : "older") << ": " << erro.toStdString();
        EXPECT_EQ(existem(), 2) << (cortado ? "cut" : "older");
    }
}

// The titles index of an older database, RGM before type and parcel, is
// rebuilt by the upgrade with type and parcel first, under the same name.
TEST_F(EsquemaTest, UpgradeRebuildsTheTitlesIndexWithTheParcelBeforeTheRgm)
{
    auto colunas = [&] {
        QStringList c;
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                 "ORDER BY RDB$FIELD_POSITION"));
        q.addBindValue(QStringLiteral("IX_XOVDCAR_TITULO"));
        if (q.exec())
            while (q.next())
                c << q.value(0).toString();
        return c.join(QLatin1Char(','));
    };
    const QString novo = QStringLiteral("CARNUMUNI,CARANOLET,CARTIPPAG,CARNUMPAR,CARNUMMAT");
    ASSERT_EQ(colunas(), novo);
    executa(QStringLiteral("DROP INDEX IX_XOVDCAR_TITULO"));
    executa(QStringLiteral("CREATE INDEX IX_XOVDCAR_TITULO ON XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR)"));
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("420_titles_by_parcel_index.sql")});
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(colunas(), novo);
}

// A database as step 440 of earlier versions left it: the name and
// description columns on ICU's pt_BR collation, no order keys, step 480 not
// applied. What that step ran is written here as it stood.
class NomesNaColacaoDoIcu : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* tabela : {"XOVDALU", "XOVDRES", "XOVDPROD", "XOVDEVE"})
            executa(QStringLiteral("DROP TRIGGER %1_ORDEM_DOS_NOMES").arg(QLatin1String(tabela)));
        for (const char* coluna : {"XOVDALU.ALUNOMALU", "XOVDRES.RESNOMPAI", "XOVDRES.RESNOMMAE", "XOVDRES.RESNOMTER",
                                   "XOVDPROD.PRODDESPRO", "XOVDEVE.EVEDESEVE"}) {
            const QStringList partes = QString::fromLatin1(coluna).split(QLatin1Char('.'));
            executa(QStringLiteral("ALTER TABLE %1 DROP %2_ORDEM").arg(partes[0], partes[1]));
        }
        executa(QStringLiteral("DROP FUNCTION MORVALINE_ORDEM_DO_NOME"));
        executa(QStringLiteral("CREATE COLLATION PT_BR_NOMES FOR UTF8 FROM UNICODE 'LOCALE=pt_BR'"));
        for (int largura : {30, 40, 50, 60, 100, 200})
            executa(QStringLiteral("CREATE DOMAIN DM_NOME_%1 AS VARCHAR(%1) CHARACTER SET UTF8 COLLATE PT_BR_NOMES").arg(largura));
        for (const char* coluna : {"XOVDALU.ALUNOMALU 50", "XOVDALU.ALUNOMALU2 50", "XOVDALU.ALUNOMCA 60",
                                   "XOVDRES.RESNOMPAI 40", "XOVDRES.RESNOMMAE 40", "XOVDRES.RESNOMTER 200",
                                   "XOVDTER.TERNOMTER 60", "XOVDPROD.PRODDESPRO 50", "XOVDEVE.EVEDESEVE 30",
                                   "DADOS_NF.NF_NOME_ALU 100", "DADOS_NF.NF_NOME_RES 200"}) {
            const QStringList partes = QString::fromLatin1(coluna).split(QRegularExpression(QStringLiteral("[. ]")));
            executa(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE DM_NOME_%3").arg(partes[0], partes[1], partes[2]));
        }
        executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("480_names_ordered_by_a_key.sql")});
        for (const auto& [rgm, nome] : kAlunos)
            executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', ?, ?)"),
                    {QLatin1String(rgm), QString::fromUtf8(nome)});
        for (const auto& [codigo, produto] : {std::pair{1, "UNIFORME"}, {2, "ÁGUA"}})
            executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO) VALUES ('01', ?, ?)"),
                    {codigo, QString::fromUtf8(produto)});
        ASSERT_EQ(lista(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU ORDER BY ALUNOMALU")).size(), 6);
    }

    // The first column of every row, or the database's error.
    static QStringList lista(const QString& sql)
    {
        QStringList linhas;
        QSqlQuery q(db::ibdb());
        if (!q.exec(sql))
            return {QStringLiteral("erro: ") + q.lastError().text()};
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }

    // The database taken to a machine with another ICU version: the version
    // of ICU's collation its collation was made with is not this machine's.
    void levaParaOutroIcu()
    {
        db::fechaBanco();
        QFile arquivo(caminhoDoBanco());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        QByteArray bytes = arquivo.readAll();
        const QByteArray marca("COLL-VERSION=");
        int trocados = 0;
        for (qsizetype i = bytes.indexOf(marca); i >= 0; i = bytes.indexOf(marca, i + 1))
            for (qsizetype j = i + marca.size(); j < bytes.size() && (std::isdigit(uchar(bytes[j])) || bytes[j] == '.'); ++j)
                if (bytes[j] != '.') {
                    bytes[j] = '9';
                    ++trocados;
                }
        ASSERT_GT(trocados, 0);
        ASSERT_TRUE(arquivo.seek(0));
        ASSERT_EQ(arquivo.write(bytes), bytes.size());
        arquivo.close();
        QString erro;
        ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    }

    static constexpr std::pair<const char*, const char*> kAlunos[] = {
        {"00001", "ZÉLIA"}, {"00002", "ÉRICO"}, {"00003", "ERICA"}, {"00004", "ÁLVARO"}, {"00005", "érico"}, {"00006", "FÁBIO"}};
    const QStringList emOrdem{QStringLiteral("ÁLVARO"), QStringLiteral("ERICA"), QStringLiteral("ÉRICO"),
                              QStringLiteral("érico"), QStringLiteral("FÁBIO"), QStringLiteral("ZÉLIA")};
};

// The upgrade keeps every name, orders them as Portuguese does by their
// keys, and leaves no collation of ICU behind; a step cut half way (its mark
// never written) runs again whole.
TEST_F(NomesNaColacaoDoIcu, UpgradeKeepsTheNamesAndOrdersThemByTheirKeysWithoutTheCollation)
{
    for (int vez = 0; vez < 2; ++vez) {
        if (vez == 1)
            executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("480_names_ordered_by_a_key.sql")});
        QString erro;
        ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
        EXPECT_EQ(lista(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU ORDER BY ALUNOMALU_ORDEM")), emOrdem);
        EXPECT_EQ(lista(QStringLiteral("SELECT PRODDESPRO FROM XOVDPROD ORDER BY PRODDESPRO_ORDEM")),
                  (QStringList{QStringLiteral("ÁGUA"), QStringLiteral("UNIFORME")}));
        EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS WHERE RDB$COLLATION_NAME = 'PT_BR_NOMES'")),
                  QStringList{QStringLiteral("0")});
    }
    // Two names with other accents or case are still two names.
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNOMALU = 'ERICO'")), QStringList{});
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNOMALU = 'ÉRICO'")), QStringList{QStringLiteral("00002")});
}

// Taken to a machine with another ICU version, the database at step 440
// reads no name ("not installed"); the upgrade mends it: every name kept, in
// Portuguese order, found and saved again.
TEST_F(NomesNaColacaoDoIcu, ADatabaseFromAMachineWithAnotherIcuIsMendedByTheUpgrade)
{
    levaParaOutroIcu();
    if (HasFatalFailure())
        return;
    const QStringList antes = lista(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU"));
    ASSERT_EQ(antes.size(), 1);
    ASSERT_TRUE(antes[0].contains(QStringLiteral("PT_BR_NOMES"))) << antes[0].toStdString();
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU ORDER BY ALUNOMALU_ORDEM")), emOrdem);
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNOMALU = 'ÉRICO'")), QStringList{QStringLiteral("00002")});
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNOMALU LIKE 'ER%'")), QStringList{QStringLiteral("00003")});
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU) VALUES ('01', '00007', 'ÂNGELA')"));
    EXPECT_EQ(lista(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU ORDER BY ALUNOMALU_ORDEM")),
              (QStringList{"00004", "00007", "00003", "00002", "00005", "00006", "00001"}));
}

// A database made here holds no collation of the machine's ICU: it opens and
// sorts wherever it is taken.
TEST_F(EsquemaTest, ADatabaseMadeHereUsesNoCollationOfIcu)
{
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")), 0);
    // UTF8's own collations: UTF8 (0) and UCS_BASIC (1); the others are ICU's.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$CHARACTER_SET_ID = 4 "
                                   "AND COALESCE(RDB$COLLATION_ID, 0) NOT IN (0, 1)")),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                   "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE F.RDB$CHARACTER_SET_ID = 4 "
                                   "AND COALESCE(RF.RDB$COLLATION_ID, 0) NOT IN (0, 1)")),
              0);
}

// Students saved by older versions have no type of their own: the upgrade
// gives each the enrolment type of the student's latest year and keeps a
// type already there.
TEST_F(EsquemaTest, UpgradeGivesOlderStudentsTheTypeOfTheirLatestEnrolment)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("140_student_type.sql")});
    for (const auto& [unidade, rgm, tipo] : {std::tuple{"01", "00001", ""}, {"02", "00002", ""}, {"01", "00003", "D"},
                                             {"01", "00004", ""}})
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUTIPMAT) VALUES (?, ?, NULLIF(?, ''))"),
                {QLatin1String(unidade), QLatin1String(rgm), QLatin1String(tipo)});
    for (const auto& [unidade, ano, rgm, tipo] :
         {std::tuple{"01", "2025", "00001", "N"}, {"01", "2026", "00001", "T"}, {"02", "2026", "00002", "B"},
          {"01", "2024", "00002", "F"}, {"01", "2026", "00003", "N"}})
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISTIPMAT) VALUES (?, ?, ?, ?)"),
                {QLatin1String(unidade), QLatin1String(ano), QLatin1String(rgm), QLatin1String(tipo)});
    QString erro;
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    QStringList tipos;
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ALUNUMMAT, COALESCE(ALUTIPMAT, '-') FROM XOVDALU ORDER BY ALUNUMMAT")));
    while (q.next())
        tipos << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    EXPECT_EQ(tipos, (QStringList{"00001 T", "00002 B", "00003 D", "00004 -"}));
}

// Titles and cash-desk sales stored below the cent are brought to the cent
// they bill (the one rounding of the program, a half cent away from zero),
// an open title is open for what it bills, and each change is listed: on
// the upgrade's output and in MORVALINE_AJUSTES.
TEST_F(EsquemaTest, UpgradeBringsStoredAmountsToTheCentTheyBillAndListsEachChange)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("171_amounts_to_the_cent.sql")});
    const QVariant semData(QMetaType(QMetaType::QDate));
    const QVariant semValor(QMetaType(QMetaType::Double));
    for (const auto& [rgm, valcar, valpag, pago] :
         {std::tuple{"00001", QVariant(2111.103), QVariant(2111.103), semData},  // 10 % off 2.345,67
          {"00002", QVariant(360.0), QVariant(400.0), semData},                  // an edition's undiscounted CARVALPAG
          {"00003", QVariant(1351.925), QVariant(1351.92), QVariant(QDate(2026, 5, 8))},  // paid: CARVALPAG received
          {"00004", QVariant(500.0), QVariant(500.0), semData},                  // already right
          {"00005", QVariant(300.0), semValor, semData}})                         // a payment undone long ago
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                               "CARVALPAG, CARDATPAG) VALUES ('01', '2026', ?, 'P', '05', ?, ?, ?)"),
                {QLatin1String(rgm), valcar, valpag, pago});
    for (double v : {179999.982, 0.015, 30.0})
        executa(QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGANOLET, PAGNUMMAT, PAGVALPAG) VALUES ('01', '2026', '00012', ?)"),
                {v});
    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();

    QStringList titulos;
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CARNUMMAT, CAST(CARVALCAR AS NUMERIC(18,4)), "
                                      "CAST(CARVALPAG AS NUMERIC(18,4)) FROM XOVDCAR ORDER BY CARNUMMAT")));
    while (q.next())
        titulos << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    EXPECT_EQ(titulos, (QStringList{"00001 2111.1 2111.1", "00002 360 360", "00003 1351.93 1351.92", "00004 500 500",
                                    "00005 300 300"}));
    QStringList vendas;
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(PAGVALPAG AS NUMERIC(18,4)) FROM XOVDPAG ORDER BY PAGNUMSEQ")));
    while (q.next())
        vendas << q.value(0).toString();
    EXPECT_EQ(vendas, (QStringList{"179999.98", "0.02", "30"}));

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES")), 7);
    const QString lista = avisos.join(QLatin1Char('\n'));
    for (const char* linha : {"Título 01/2026 RGM 00001 P/05: CARVALCAR de 2.111,103 para 2.111,10",
                              "Título 01/2026 RGM 00001 P/05: CARVALPAG de 2.111,103 para 2.111,10",
                              "Título 01/2026 RGM 00002 P/05: CARVALPAG de 400,00 para 360,00",
                              "Título 01/2026 RGM 00003 P/05: CARVALCAR de 1.351,925 para 1.351,93",
                              "Título 01/2026 RGM 00005 P/05: CARVALPAG de (vazio) para 300,00",
                              "Venda 01/2026 RGM 00012 autenticação 1: PAGVALPAG de 179.999,982 para 179.999,98",
                              "Venda 01/2026 RGM 00012 autenticação 2: PAGVALPAG de 0,015 para 0,02"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(linha))) << linha << "\n" << lista.toStdString();

    // Applied once: a second upgrade changes and lists nothing.
    avisos.clear();
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES")), 7);
}

// An event's value stored past the cent is brought to the cent its titles
// bill, each change listed; a value at the cent is left alone.
TEST_F(EsquemaTest, UpgradeBringsEventValuesToTheCentAndListsEachChange)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("255_event_values_to_the_cent.sql")});
    for (const auto& [codigo, valor] : {std::pair{"01", 12.345}, {"02", 85.5}, {"03", 0.005}})
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', ?, 'FESTA', ?)"),
                {QLatin1String(codigo), valor});
    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    QList<db::Dinheiro> valores;
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT EVEVALEVE FROM XOVDEVE ORDER BY EVECODEVE")));
    while (q.next())
        valores << db::Dinheiro::deValor(q.value(0));
    EXPECT_EQ(valores, (QList<db::Dinheiro>{db::Dinheiro::deCentavos(1235), db::Dinheiro::deCentavos(8550),
                                            db::Dinheiro::deCentavos(1)}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES WHERE TABELA = 'XOVDEVE'")), 2);
    const QString lista = avisos.join(QLatin1Char('\n'));
    for (const char* linha : {"Evento 01 evento 01: EVEVALEVE de 12,345 para 12,35", "Evento 01 evento 03: EVEVALEVE de 0,005 para 0,01"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(linha))) << linha << "\n" << lista.toStdString();
}

// A settled title's amount received stored past the cent (typed 10,005 at
// the manual settlement of older versions) is brought to the cent the
// counter showed, each change listed; an open title and an open refinanced
// instalment's agreed amount are left as they are.
TEST_F(EsquemaTest, UpgradeBringsAmountsReceivedToTheCentAndListsEachChange)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("300_payments_to_the_cent.sql")});
    const QVariant semData(QMetaType(QMetaType::QDate));
    for (const auto& [rgm, tipo, baixa, valpag, pago] :
         {std::tuple{"00001", "P", "M", 10.005, QVariant(QDate(2026, 5, 8))},
          {"00002", "P", "M", 25525.245, QVariant(QDate(2026, 5, 9))},
          {"00003", "P", "M", 300.0, QVariant(QDate(2026, 5, 9))},
          {"00004", "D", "M", 133.3333, semData}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARTIPBAI, "
                               "CARVALCAR, CARVALPAG, CARDATPAG) VALUES ('01', '2026', ?, ?, '05', ?, 400, ?, ?)"),
                {QLatin1String(rgm), QLatin1String(tipo), QLatin1String(baixa), valpag, pago});
    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    QList<db::Dinheiro> pagos;
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR ORDER BY CARNUMMAT")));
    while (q.next())
        pagos << db::Dinheiro::deValor(q.value(0));
    EXPECT_EQ(pagos, (QList<db::Dinheiro>{db::Dinheiro::deCentavos(1001), db::Dinheiro::deCentavos(2552525),
                                          db::Dinheiro::deCentavos(30000), db::Dinheiro::deUnidades(1333333)}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES WHERE PASSO = '300_payments_to_the_cent.sql'")), 2);
    const QString lista = avisos.join(QLatin1Char('\n'));
    for (const char* linha : {"Título 01/2026 RGM 00001 P/05: CARVALPAG de 10,005 para 10,01",
                              "Título 01/2026 RGM 00002 P/05: CARVALPAG de 25.525,245 para 25.525,25"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(linha))) << linha << "\n" << lista.toStdString();
}

// The counter of older versions stored a late payment's amount to receive
// and fine as worked out (841,3147 and 16,4616), wrote the student's event
// row with the same, and kept the cheques as typed. The upgrade brings each
// to its cent (a half cent going up), lists each row it changed once and
// tells how many; an open instalment's agreed amount and an unpaid event
// parcel's late percentage are left as they are.
TEST_F(EsquemaTest, UpgradeBringsSettlementsToTheCentAndCountsTheRows)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("490_settlements_to_the_cent.sql")});
    const QVariant semData(QMetaType(QMetaType::QDate));
    const QVariant semValor(QMetaType(QMetaType::Double));
    for (const auto& [rgm, tipo, valpag, valmul, pago] :
         {std::tuple{"00001", "P", QVariant(841.3147), QVariant(16.4616), QVariant(QDate(2026, 5, 13))},
          {"00002", "P", QVariant(400.0), QVariant(8.0), QVariant(QDate(2026, 5, 13))},
          {"00003", "D", QVariant(133.3333), semValor, semData}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARTIPBAI, "
                               "CARVALCAR, CARVALPAG, CARVALMUL, CARDATPAG) VALUES ('01', '2026', ?, ?, '05', 'M', 400, ?, ?, ?)"),
                {QLatin1String(rgm), QLatin1String(tipo), valpag, valmul, pago});
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2VALEVE03, EVE2VLRRECEB3, "
                           "EVE2MULTA3, EVE2DTAPGTO3, EVE2VALEVE04, EVE2MULTA4) "
                           "VALUES ('01', '2026', '03', '00001', 34.1632, 34.1632, 0.8332, '2026-03-12', 33.33, 33.3333)"));
    for (const double v : {841.3147, 10.005, 50.0})
        executa(QStringLiteral("INSERT INTO XOVDCHEQUE (CHEQNUMUNI, CHEQANOLET, CHEQNUMMAT, CHEQNUMPAR, CHEQTIPPAG, CHEQCODEVE, "
                               "CHEQBANCO, CHEQNUMCHE, CHEQVALOR) VALUES ('01', '2026', '00001', '05', 'P', 0, '341', ?, ?)"),
                {QString::number(int(v)), v});
    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();

    const auto dinheiro = [&](const QString& sql) { return db::Dinheiro::deValor(valor(sql)); };
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '00001'")), db::Dinheiro::deCentavos(84131));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT CARVALMUL FROM XOVDCAR WHERE CARNUMMAT = '00001'")), db::Dinheiro::deCentavos(1646));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = '00003'")),
              db::Dinheiro::deUnidades(1333333));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT EVE2VALEVE03 FROM XOVDEVE2")), db::Dinheiro::deCentavos(3416));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT EVE2VLRRECEB3 FROM XOVDEVE2")), db::Dinheiro::deCentavos(3416));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT EVE2MULTA3 FROM XOVDEVE2")), db::Dinheiro::deCentavos(83));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT EVE2MULTA4 FROM XOVDEVE2")), db::Dinheiro::deUnidades(333333));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT SUM(CHEQVALOR) FROM XOVDCHEQUE")), db::Dinheiro::deCentavos(84131 + 1001 + 5000));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES WHERE PASSO = '490_settlements_to_the_cent.sql'")), 7);

    const QString lista = avisos.join(QLatin1Char('\n'));
    for (const char* linha :
         {"490_settlements_to_the_cent.sql: 4 linha(s) com valores de baixa levados ao centavo",
          "Título 01/2026 RGM 00001 P/05: CARVALPAG de 841,3147 para 841,31, CARVALMUL de 16,4616 para 16,46",
          "Evento 01/2026 RGM 00001 evento 03: EVE2VALEVE03 de 34,1632 para 34,16, EVE2VLRRECEB3 de 34,1632 para 34,16, "
          "EVE2MULTA3 de 0,8332 para 0,83",
          "Cheque 01/2026 RGM 00001 P/05 cheque 341 10: CHEQVALOR de 10,005 para 10,01"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(linha))) << linha << "\n" << lista.toStdString();

    // Applied once: a second upgrade changes and lists nothing.
    avisos.clear();
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    EXPECT_TRUE(avisos.isEmpty());
}

// An older database that already holds a title twice: the upgrade stops
// before the unique-title step, names each duplicated title and deletes nothing.
TEST_F(EsquemaTest, UpgradeNamesTheDuplicatedTitlesAndDeletesNothing)
{
    executa(QStringLiteral("DROP INDEX UX_XOVDCAR_IDENTIDADE"));
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("110_title_identity.sql")});
    const char* const insercao = "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARVALCAR) "
                                 "VALUES ('01', '2026', ?, ?, ?, ?, 100)";
    for (const auto& [rgm, tipo, parcela, evento] :
         {std::tuple{"00012", "P", "04", 0}, {"00012", "P", "04", 0}, {"00012", "P", "05", 0}, {"00013", "E", "03", 2},
          {"00013", "E", "03", 2}, {"00013", "E", "03", 5}})
        executa(QLatin1String(insercao), {QLatin1String(rgm), QLatin1String(tipo), QLatin1String(parcela), evento});

    QString erro;
    EXPECT_FALSE(db::aplicaEsquema(&erro));
    EXPECT_EQ(erro, QStringLiteral(
                        "110_title_identity.sql: o banco tem 2 título(s) gravado(s) mais de uma vez, e a partir desta versão "
                        "cada título existe uma só vez:\n"
                        "unidade 01, ano 2026, RGM 00012, tipo P, parcela 04: 2 títulos\n"
                        "unidade 01, ano 2026, RGM 00013, tipo E, parcela 03, evento 2: 2 títulos\n\n"
                        "Nada foi apagado nem alterado. Veja qual de cada grupo vale (o que tem pagamento, o que está no "
                        "arquivo do banco), apague ou corrija os outros e rode a atualização de novo."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 6);

    // Once the user removed the extra ones, the upgrade goes through.
    executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARNUMMAT = '00012' AND CARNUMPAR = '04'"));
    executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARNUMMAT = '00013' AND CARCODEVE = 2"));
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_XOVDCAR_IDENTIDADE'")), 1);
}

// An older database where a nosso número was given twice in a unit's year:
// the upgrade stops before the unique-number step, names each number and its
// titles, and deletes nothing. The same number in another unit or year, and
// titles without a number, stand in no way.
TEST_F(EsquemaTest, UpgradeNamesTheRepeatedNossoNumerosAndDeletesNothing)
{
    // A database from before that step holds neither key.
    executa(QStringLiteral("DROP INDEX UX_XOVDCAR_NOSSO_BANCO"));
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("147_nosso_numero_unique.sql")});
    const char* const insercao = "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARNOSSO) "
                                 "VALUES (?, ?, ?, ?, '03', ?, ?)";
    for (const auto& [unidade, ano, rgm, tipo, evento, nosso] :
         {std::tuple{"01", "2012", "00010", "E", 3, QVariant(QStringLiteral("501"))},
          {"01", "2012", "00011", "E", 4, QVariant(QStringLiteral("501"))},
          {"02", "2012", "00011", "E", 4, QVariant(QStringLiteral("501"))},
          {"01", "2013", "00011", "E", 4, QVariant(QStringLiteral("501"))},
          {"01", "2012", "00012", "P", 0, QVariant(QStringLiteral(""))},
          {"01", "2012", "00013", "P", 0, QVariant(QStringLiteral(""))},
          {"01", "2012", "00014", "P", 0, QVariant(QMetaType::fromType<QString>())},
          {"01", "2012", "00015", "P", 0, QVariant(QMetaType::fromType<QString>())}})
        executa(QLatin1String(insercao), {QLatin1String(unidade), QLatin1String(ano), QLatin1String(rgm),
                                          QLatin1String(tipo), evento, nosso});

    QString erro;
    EXPECT_FALSE(db::aplicaEsquema(&erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral(
        "147_nosso_numero_unique.sql: o banco tem 1 nosso(s) número(s) dado(s) a mais de um título, e a partir desta "
        "versão cada nosso número é de um só título da unidade no ano:\n"
        "unidade 01, ano 2012, nosso número 501: 2 títulos (RGM tipo/parcela: ")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("00010 E/03"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("00011 E/03"))) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral("Nada foi apagado nem alterado. Veja qual título de cada grupo o banco "
                                             "conhece (o que está no arquivo de remessa, o que foi pago), dê outro nosso "
                                             "número aos outros e rode a atualização de novo.")))
        << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 8);

    // Once the user gave the second title another number, the upgrade goes through.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '502' WHERE CARNUMUNI = '01' AND CARANOLET = '2012' "
                           "AND CARNUMMAT = '00011'"));
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_XOVDCAR_NOSSO'")), 1);
}

// An older database whose booklet generators filed every title under unit
// 01: the upgrade moves each title (with its cheques) of a student enrolled
// that year in one other unit only to that unit, and lists what it moved.
// A student enrolled in 01, in two other units or in none keeps his titles.
class TitulosNaUnidade01 : public EsquemaTest {
protected:
    void SetUp() override
    {
        EsquemaTest::SetUp();
        executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"),
                {QStringLiteral("150_edition_titles_to_student_unit.sql")});
        for (const auto& [unidade, ano, rgm] : {std::tuple{"03", "2012", "00020"}, {"03", "2013", "00020"},
                                                 {"01", "2012", "00021"}, {"03", "2012", "00021"},
                                                 {"02", "2012", "00022"}, {"03", "2012", "00022"}})
            executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES (?, ?, ?)"),
                    {QLatin1String(unidade), QLatin1String(ano), QLatin1String(rgm)});
        for (const auto& [ano, rgm, tipo, parcela, evento] :
             {std::tuple{"2012", "00020", "P", "03", 0}, {"2012", "00020", "E", "05", 7}, {"2013", "00020", "R", "71", 0},
              {"2012", "00021", "P", "03", 0}, {"2012", "00022", "P", "03", 0}, {"2012", "00023", "P", "03", 0}})
            titulo("01", ano, rgm, tipo, parcela, evento);
        executa(QStringLiteral("INSERT INTO XOVDCHEQUE (CHEQNUMUNI, CHEQANOLET, CHEQNUMMAT, CHEQNUMPAR, CHEQTIPPAG) "
                               "VALUES ('01', '2012', '00020', '03', 'P')"));
    }
    void titulo(const char* unidade, const char* ano, const char* rgm, const char* tipo, const char* parcela, int evento,
                const QVariant& nosso = QVariant(QMetaType::fromType<QString>()))
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARNOSSO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QLatin1String(unidade), QLatin1String(ano), QLatin1String(rgm), QLatin1String(tipo),
                 QLatin1String(parcela), evento, nosso});
    }
    QString unidades()
    {
        QStringList r;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR FROM XOVDCAR ORDER BY 3, 2, 4, 1"));
        while (q.next())
            r << QStringLiteral("%1:%2/%3/%4%5").arg(q.value(2).toString(), q.value(1).toString(), q.value(0).toString(),
                                                     q.value(3).toString(), q.value(4).toString());
        return r.join(QLatin1Char(' '));
    }
};

TEST_F(TitulosNaUnidade01, UpgradeMovesEachTitleToItsStudentsUnitAndListsIt)
{
    QString erro;
    QStringList relatorio;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &relatorio)) << erro.toStdString();
    EXPECT_EQ(unidades(), QStringLiteral("00020:2012/03/E05 00020:2012/03/P03 00020:2013/03/R71 00021:2012/01/P03 "
                                         "00022:2012/01/P03 00023:2012/01/P03"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CHEQNUMUNI FROM XOVDCHEQUE")).toString(), QStringLiteral("03"));
    EXPECT_EQ(relatorio,
              QStringList({QStringLiteral("150_edition_titles_to_student_unit.sql: 3 título(s) gravado(s) na unidade 01 "
                                          "para alunos de outra unidade foram para a unidade do aluno:"),
                           QStringLiteral("  unidade 03, ano 2012, RGM 00020, tipo E, parcela 05, evento 7"),
                           QStringLiteral("  unidade 03, ano 2012, RGM 00020, tipo P, parcela 03"),
                           QStringLiteral("  unidade 03, ano 2013, RGM 00020, tipo R, parcela 71")}));
    // Applied once: a second upgrade has nothing more to move or list.
    relatorio.clear();
    ASSERT_TRUE(db::aplicaEsquema(&erro, &relatorio)) << erro.toStdString();
    EXPECT_TRUE(relatorio.isEmpty());
}

// When the student's unit already holds the same title (the individual
// generation billed the parcel again there) or the same nosso número, the
// upgrade names them and moves nothing until the user chose.
TEST_F(TitulosNaUnidade01, UpgradeNamesTheTitlesTheStudentsUnitHoldsAlreadyAndMovesNothing)
{
    titulo("03", "2012", "00020", "P", "03", 0);
    titulo("03", "2013", "00020", "P", "09", 0, QStringLiteral("777"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = DATE '2013-09-10' WHERE CARNUMUNI = '03' AND CARNUMPAR = '09'"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '777' WHERE CARNUMUNI = '01' AND CARANOLET = '2013'"));
    QString erro;
    EXPECT_FALSE(db::aplicaEsquema(&erro));
    // The title of 2013 holding a number is not moved, and so stands in the way of nothing.
    EXPECT_TRUE(erro.startsWith(QStringLiteral(
        "150_edition_titles_to_student_unit.sql: o banco tem 1 título(s) gravado(s) na unidade 01 para alunos de outra "
        "unidade, que a partir desta versão ficam na unidade do aluno, mas a unidade do aluno já tem o mesmo título ou o "
        "mesmo nosso número:\n"
        "unidade 01 para 03, ano 2012, RGM 00020, tipo P, parcela 03\n\nNada foi apagado nem alterado.")))
        << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '01'")), 6);

    executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARNUMUNI = '03'"));
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '03'")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMUNI FROM XOVDCAR WHERE CARNOSSO = '777'")).toString(), QStringLiteral("01"));
}

// His record of 2012 in unit 01 was deleted ("Excluir Histórico") after he
// paid his fee there, and he studies in unit 03 now: which unit the fee
// was is a guess the upgrade does not make for a paid title, nor for one a
// slip or the bank holds by its nosso número. They stay in 01 (the cheque
// with the paid one) and are listed; the open one goes.
TEST_F(TitulosNaUnidade01, UpgradeLeavesAPaidOrNumberedTitleWhereItIsAndListsIt)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = DATE '2012-03-08' WHERE CARANOLET = '2012' AND CARNUMMAT = '00020' "
                           "AND CARTIPPAG = 'P'"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '00000888' WHERE CARANOLET = '2013' AND CARNUMMAT = '00020'"));
    QString erro;
    QStringList relatorio;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &relatorio)) << erro.toStdString();
    EXPECT_EQ(unidades(), QStringLiteral("00020:2012/03/E05 00020:2012/01/P03 00020:2013/01/R71 00021:2012/01/P03 "
                                         "00022:2012/01/P03 00023:2012/01/P03"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CHEQNUMUNI FROM XOVDCHEQUE")).toString(), QStringLiteral("01"));
    EXPECT_EQ(relatorio,
              QStringList({QStringLiteral("150_edition_titles_to_student_unit.sql: 1 título(s) gravado(s) na unidade 01 "
                                          "para alunos de outra unidade foram para a unidade do aluno:"),
                           QStringLiteral("  unidade 03, ano 2012, RGM 00020, tipo E, parcela 05, evento 7"),
                           QStringLiteral("150_edition_titles_to_student_unit.sql: 2 título(s) pago(s) ou com nosso número, "
                                          "gravado(s) na unidade 01 para alunos sem matrícula na 01 naquele ano, ficaram na "
                                          "unidade 01, onde foram pagos ou numerados: a unidade que as matrículas de hoje "
                                          "indicam pode não ser a deles (o histórico da 01 pode ter sido excluído):"),
                           QStringLiteral("  ano 2012, RGM 00020, tipo P, parcela 03, pago (o aluno está hoje só na unidade 03)"),
                           QStringLiteral("  ano 2013, RGM 00020, tipo R, parcela 71, nosso número 888 (o aluno está hoje só "
                                          "na unidade 03)")}));
}

// An older database whose per-unit and per-year counters gave one number of
// a bank to several open titles: the upgrade stops before the agreement's
// key, names each number with its titles, and changes nothing. Repeats among
// settled titles (earlier years), another bank's title with the same number
// and titles without a number stand in no way.
TEST_F(EsquemaTest, UpgradeNamesTheOpenTitlesOfOneBankSharingANumberAndChangesNothing)
{
    executa(QStringLiteral("DROP INDEX UX_XOVDCAR_NOSSO_BANCO"));
    executa(QStringLiteral("DROP TABLE XOVDCONV"));
    executa(QStringLiteral("CREATE UNIQUE INDEX UX_XOVDCAR_NOSSO ON XOVDCAR COMPUTED BY (IIF(TRIM(LEADING '0' FROM "
                           "TRIM(COALESCE(CARNOSSO, ''))) = '', NULL, TRIM(CARNUMUNI) || '|' || TRIM(CARANOLET) || '|' || "
                           "TRIM(CARNOSSO)))"));
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("160_nosso_numero_per_agreement.sql")});
    const char* const insercao = "INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, "
                                 "CARNOSSO, CARDATPAG) VALUES (?, ?, ?, 'E', '03', ?, ?, ?)";
    const QVariant aberto(QMetaType::fromType<QDate>());
    for (const auto& [unidade, ano, rgm, banco, nosso, pago] :
         {std::tuple{"01", "2027", "00010", "001", "500", aberto}, {"03", "2027", "00030", "001", "0500", aberto},
          {"01", "2028", "00011", "001", "500", QVariant(QDate(2028, 4, 1))},
          {"01", "2026", "00012", "001", "501", QVariant(QDate(2026, 4, 1))},
          {"03", "2026", "00031", "001", "501", QVariant(QDate(2026, 4, 2))},
          {"02", "2027", "00020", "399", "500", aberto}, {"02", "2027", "00021", "001", "", aberto},
          {"02", "2028", "00022", "001", "", aberto}})
        executa(QLatin1String(insercao), {QLatin1String(unidade), QLatin1String(ano), QLatin1String(rgm), QLatin1String(banco),
                                          QLatin1String(nosso), pago});

    QString erro;
    EXPECT_FALSE(db::aplicaEsquema(&erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral(
        "160_nosso_numero_per_agreement.sql: o banco tem 1 nosso(s) número(s) dado(s) a mais de um título em aberto do "
        "mesmo banco, e a partir desta versão cada nosso número é de um só título em aberto do convênio, qualquer que "
        "seja a unidade ou o ano:\nbanco 001, nosso número 500: 2 títulos em aberto (unidade/ano RGM tipo/parcela: ")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("01/2027 00010 E/03"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("03/2027 00030 E/03"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("501"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IN ('500', '0500')")), 4);

    // Once the user gave the second title another number, the upgrade goes
    // through, and the database refuses a new repeat.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '502' WHERE CARNUMMAT = '00030'"));
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_XOVDCAR_NOSSO_BANCO'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_XOVDCAR_NOSSO'")), 0);
    QSqlQuery q(db::ibdb());
    EXPECT_FALSE(q.exec(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '00500' WHERE CARNUMMAT = '00030'")));
    EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("UX_XOVDCAR_NOSSO_BANCO"))) << q.lastError().text().toStdString();
}

TEST_F(EsquemaTest, UnitOfWorkRollsBackUnlessCommitted)
{
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
        {
            db::UnidadeDeTrabalho interna;  // joins the outer unit
            executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('03')"));
            EXPECT_TRUE(interna.commit());
        }
        EXPECT_TRUE(trabalho.commit());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
}

TEST_F(EsquemaTest, AFailedInnerUnitMakesTheOuterCommitFailAndKeepsNothing)
{
    for (bool explicita : {true, false}) {
        {
            db::UnidadeDeTrabalho trabalho;
            executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
            {
                db::UnidadeDeTrabalho interna;
                executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
                if (explicita)
                    interna.rollback();
            }  // or left without a commit
            EXPECT_FALSE(trabalho.commit()) << "explicit rollback: " << explicita;
            EXPECT_FALSE(trabalho.erro().isEmpty());
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
        // The failure belongs to that unit only: the next one commits.
        db::UnidadeDeTrabalho seguinte;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
        EXPECT_TRUE(seguinte.commit());
        executa(QStringLiteral("DELETE FROM XOVDUNI"));
    }
}

TEST_F(EsquemaTest, ConfirmaTransacaoCommitsMidUnitAndLaterUnitsStillWork)
{
    db::ConfirmaTransacao();  // nothing open: nothing to do
    {
        db::UnidadeDeTrabalho trabalho;
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('01')"));
        db::ConfirmaTransacao();
        executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('02')"));
    }  // rolled back: only the work after the commit goes
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 1);
    db::UnidadeDeTrabalho depois;
    EXPECT_TRUE(depois.iniciada());
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('03')"));
    EXPECT_TRUE(depois.commit());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
}

// Service invoices saved before their key held the calendar year of the
// month: the upgrade gives each row the calendar year of the title that made
// it (its type and amount, else the earliest of its month), the school
// year's own when none is left, and then takes the other calendar year's
// month as another invoice.
TEST_F(EsquemaTest, UpgradeGivesEachServiceInvoiceTheCalendarYearOfItsTitle)
{
    executa(QStringLiteral("ALTER TABLE DADOS_NF DROP CONSTRAINT PK_DADOS_NF_MES"));
    executa(QStringLiteral("ALTER TABLE DADOS_NF DROP NF_ANO_MES"));
    executa(QStringLiteral("ALTER TABLE DADOS_NF ADD CONSTRAINT PK_DADOS_NF PRIMARY KEY (NF_NUMUNI, NF_ANO, NF_NUMMAT, NF_MES)"));
    // The older database as the program opens it: the indexes dropped here
    // leave the connection's cache.
    QSqlDatabase banco = db::ibdb();
    banco.close();
    ASSERT_TRUE(banco.open()) << banco.lastError().text().toStdString();
    for (const auto& [rgm, tipo, parcela, vencimento, valor] :
         {std::tuple{"00010", "P", "01", QDate(2012, 1, 10), 450.0}, {"00010", "P", "13", QDate(2013, 1, 10), 460.0},
          {"00011", "P", "01", QDate(2012, 1, 10), 300.0}, {"00011", "E", "01", QDate(2013, 1, 5), 55.0}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARDATVEN, CARVALCAR) VALUES ('01', '2012', ?, ?, ?, 0, ?, ?)"),
                {QLatin1String(rgm), QLatin1String(tipo), QLatin1String(parcela), vencimento, valor});
    for (const auto& [rgm, mes, tipo, valor] : {std::tuple{"00010", "01", "P", 460.0}, {"00011", "01", "P", 999.0},
                                                {"00012", "03", "P", 100.0}})
        executa(QStringLiteral("INSERT INTO DADOS_NF (NF_NUMUNI, NF_ANO, NF_NUMMAT, NF_MES, NF_TIP_PAG, NF_VALOR) "
                               "VALUES ('01', '2012', ?, ?, ?, ?)"),
                {QLatin1String(rgm), QLatin1String(mes), QLatin1String(tipo), valor});
    const auto anos = [&] {
        QStringList r;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT NF_NUMMAT, NF_MES, NF_ANO_MES FROM DADOS_NF ORDER BY 1, 3"));
        while (q.next())
            r << QStringLiteral("%1/%2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return r.join(QLatin1Char(' '));
    };
    QString erro;
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("450_service_invoice_calendar_month.sql")});
    ASSERT_TRUE(db::aplicaEsquema(&erro)) << erro.toStdString();
    EXPECT_EQ(anos(), QStringLiteral("00010/01/2013 00011/01/2012 00012/03/2012"));
    // The new key is made: no read of the upgrade still sees the rows as
    // they were before the step filled them, and a key that fails at its
    // commit fails the upgrade.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = 'DADOS_NF' "
                                   "AND RDB$CONSTRAINT_NAME = 'PK_DADOS_NF_MES'")),
              1);
    executa(QStringLiteral("INSERT INTO DADOS_NF (NF_NUMUNI, NF_ANO, NF_NUMMAT, NF_MES, NF_ANO_MES) "
                           "VALUES ('01', '2012', '00010', '01', '2012')"));
    EXPECT_EQ(anos(), QStringLiteral("00010/01/2012 00010/01/2013 00011/01/2012 00012/03/2012"));
}

// Older versions kept no values on a year record and read a past year's
// discount and due day from its monthly fee of the highest parcel (a
// family's title is not his own), else from the student's row. The upgrade
// fills each record that has a later one in its unit from the same, so a
// closed year prints what it printed; a student's latest year keeps none
// and reads his row.
TEST_F(EsquemaTest, UpgradeKeepsTheValuesEachPastYearWasBilledWith)
{
    executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {QStringLiteral("500_school_year_keeps_its_values.sql")});
    // Now: 00001 at 100 %, due on the 20th; 00002 and 00003 at 40 %, due on the 5th.
    for (const char* rgm : {"00001", "00002", "00003"})
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUPERDES, ALUDATVEN, ALUVALDES) "
                               "VALUES ('01', ?, ?, ?, ?, 0)"),
                {QLatin1String(rgm), QStringLiteral("ALUNO ") + QLatin1String(rgm), rgm == QByteArray("00001") ? 100.0 : 40.0,
                 rgm == QByteArray("00001") ? 20 : 5});
    for (const auto& [rgm, ano] : {std::pair{"00001", "2026"}, {"00001", "2027"}, {"00002", "2026"}, {"00002", "2027"}, {"00003", "2027"}})
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPMAT) VALUES ('01', ?, ?, '1S', 'D')"),
                {QLatin1String(ano), QLatin1String(rgm)});
    // 00001's 2026: parcels 01 and 02 at 33,33 %, due on the 10th; a family
    // title of parcel 03 under his RGM at 10 %, due on the 15th.
    for (const auto& [parcela, desconto, dia] : {std::tuple{"01", 33.33, 10}, {"02", 33.33, 10}, {"03", 10.0, 15}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARPERDES, CARVALCAR, "
                               "CARDATVEN) VALUES ('01', '2026', '00001', 'P', ?, ?, 833.38, ?)"),
                {QLatin1String(parcela), desconto, QDate(2026, QByteArray(parcela).toInt(), dia)});
    executa(QStringLiteral("INSERT INTO MORVALINE_TITULO_DA_FAMILIA (CARNUMUNI, CARANOLET, CARTIPPAG, CARNUMPAR, CARNUMMAT, ALUNUMMAT) "
                           "VALUES ('01', '2026', 'P', '03', '00001', '00001')"));
    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();

    const auto doAno = [&](const char* rgm, const char* ano) {
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT HISVALANO, HISPERDES, HISDATVEN FROM XOVDHIS WHERE HISNUMUNI = '01' AND HISNUMMAT = ? "
                                 "AND HISANOLET = ?"));
        q.addBindValue(QLatin1String(rgm));
        q.addBindValue(QLatin1String(ano));
        EXPECT_TRUE(q.exec() && q.next()) << rgm << "/" << ano;
        return QStringLiteral("%1 %2 %3").arg(q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString(),
                                              q.value(1).isNull() ? QStringLiteral("-") : QString::number(q.value(1).toDouble()),
                                              q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString());
    };
    EXPECT_EQ(doAno("00001", "2026"), QStringLiteral("S 33.33 10"));
    EXPECT_EQ(doAno("00002", "2026"), QStringLiteral("S 40 5"));
    EXPECT_EQ(doAno("00001", "2027"), QStringLiteral("- - -"));
    EXPECT_EQ(doAno("00002", "2027"), QStringLiteral("- - -"));
    EXPECT_EQ(doAno("00003", "2027"), QStringLiteral("- - -"));
}
