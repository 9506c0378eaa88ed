#include "db/Banco.h"
#include "db/RegistroDoBanco.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/BancoDeTeste.h"
#include "support/OutraEstacao.h"

#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

class Consulta : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 40)"));
    }
    int sequencia() { return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(); }
};

// The cases of two workstations, on the embedded file and through the test
// server (skipped without one), where a lost connection is a real network one.
class ConsultaEntreEstacoes : public Consulta, public ::testing::WithParamInterface<bool> {
protected:
    ConsultaEntreEstacoes() { noServidor = GetParam(); }
};

TEST_F(Consulta, GivesTheRowsTheCountOrTheErrorNeverAnEmptyResultForAFailure)
{
    const db::Resultado linhas = db::executa(QStringLiteral("SELECT PARNUMUNI, PARNUMSEQ FROM XOVDPAR WHERE PARDATLET = ?"),
                                             {QStringLiteral("2026")});
    ASSERT_TRUE(linhas.ok) << linhas.mensagem().toStdString();
    ASSERT_EQ(linhas.linhas.size(), 1);
    EXPECT_EQ(linhas.linhas[0].value(1).toInt(), 40);
    EXPECT_TRUE(linhas.mensagem().isEmpty());

    const db::Resultado escrita = db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + ?"), {2});
    ASSERT_TRUE(escrita.ok);
    EXPECT_EQ(escrita.afetadas, 1);
    EXPECT_EQ(sequencia(), 42);

    const db::Resultado falha = db::executa(QStringLiteral("SELECT NAO_EXISTE FROM XOVDPAR"));
    EXPECT_FALSE(falha.ok);
    EXPECT_TRUE(falha.linhas.isEmpty());
    EXPECT_EQ(falha.falha, db::Falha::Outra);
    EXPECT_TRUE(falha.mensagem().startsWith(QStringLiteral("Erro do banco de dados: "))) << falha.mensagem().toStdString();
    EXPECT_TRUE(falha.mensagem().contains(QStringLiteral("NAO_EXISTE"))) << falha.mensagem().toStdString();
}

// A value that does not fit where the statement puts it (a text longer
// than its column, a number too large) is told in Portuguese, never as the
// database's own overflow text.
TEST_F(Consulta, AValueThatDoesNotFitIsToldInPortugueseNotInTheDatabasesWords)
{
    const struct {
        const char* sql;
        QVariant valor;
    } casos[] = {{"SELECT CAST(? AS VARCHAR(5)) FROM RDB$DATABASE", QString(10000, QLatin1Char('A'))},
                 {"SELECT CAST(CAST(? AS VARCHAR(20)) AS SMALLINT) FROM RDB$DATABASE", QStringLiteral("1000000")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const db::Resultado r = db::executa(QString::fromLatin1(c.sql), {c.valor});
        ASSERT_FALSE(r.ok);
        const QString m = r.mensagem();
        EXPECT_TRUE(m.startsWith(QStringLiteral("Um valor não cabe"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("arithmetic exception"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("truncation"))) << m.toStdString();
        EXPECT_EQ(db::mensagemDaFalha(r.erro.databaseText()), m);
    }
}

// A long result holds its column definitions once, not once a row; each row
// keeps its own values.
TEST_F(Consulta, TheRowsOfAResultShareTheirColumnsAndKeepTheirValues)
{
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('02', '2026', 7)"));
    const db::Resultado r = db::executa(QStringLiteral("SELECT PARNUMUNI, PARNUMSEQ FROM XOVDPAR ORDER BY PARNUMUNI"));
    ASSERT_TRUE(r.ok) << r.mensagem().toStdString();
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas[0].value(QStringLiteral("PARNUMSEQ")).toInt(), 40);
    EXPECT_EQ(r.linhas[1].value(QStringLiteral("PARNUMSEQ")).toInt(), 7);
    EXPECT_EQ(r.linhas[1].value(0).toString(), QStringLiteral("02"));
    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(r.linhas[0].fieldName(c).isSharedWith(r.linhas[1].fieldName(c)));
}

// The columns come from the statement's own description, not from the
// driver's record(), which asks the system tables for every NUMERIC column
// each time it is called: the same names, types, tables and nulls, for
// every kind of column the program's tables hold, and the same values.
TEST_F(Consulta, TheColumnsOfAStatementAreTheDriversOwnWithoutAskingTheSystemTables)
{
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM XOVDCAR, XOVDHIS, XOVDALU, XOVDRES, XOVDCLA, XOVDPAR")))
        << q.lastError().text().toStdString();
    const QSqlRecord nossas = db::colunasDe(q), doDriver = q.record();
    ASSERT_GT(doDriver.count(), 50);
    ASSERT_EQ(nossas.count(), doDriver.count());
    for (int c = 0; c < doDriver.count(); ++c) {
        const QSqlField a = nossas.field(c), b = doDriver.field(c);
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.metaType(), b.metaType()) << b.name().toStdString();
        EXPECT_EQ(a.tableName(), b.tableName()) << b.name().toStdString();
        if (b.metaType().id() == QMetaType::QString)  // the driver asks the system only for scaled numbers
            EXPECT_EQ(a.length(), b.length()) << b.name().toStdString();
    }

    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CAST(1234.56 AS NUMERIC(15,2)), CAST(NULL AS DATE), DATE '2026-03-10', "
                                      "PARNUMUNI, PARNUMSEQ, CAST(7 AS BIGINT), CAST('x' AS BLOB SUB_TYPE TEXT) FROM XOVDPAR")));
    const QSqlRecord colunas = db::colunasDe(q);
    ASSERT_TRUE(q.next());
    const QSqlRecord linha = db::linhaDe(q, colunas), esperada = q.record();
    ASSERT_EQ(linha.count(), esperada.count());
    for (int c = 0; c < esperada.count(); ++c) {
        EXPECT_EQ(linha.value(c), esperada.value(c)) << c;
        EXPECT_EQ(linha.isNull(c), esperada.isNull(c)) << c;
        EXPECT_EQ(linha.field(c).metaType(), esperada.field(c).metaType()) << c;
    }
    EXPECT_TRUE(db::colunasDe(QSqlQuery(db::ibdb())).isEmpty());

    // A read outside a unit of work, through the connection's prepared
    // statement, gives the same values and columns, the first time and the next.
    for (int vez = 0; vez < 2; ++vez) {
        const db::Resultado lido = db::executa(q.lastQuery());
        ASSERT_TRUE(lido.ok) << lido.mensagem().toStdString();
        ASSERT_EQ(lido.linhas.size(), 1);
        const QSqlRecord pelaLeitura = lido.linhas.first();
        ASSERT_EQ(pelaLeitura.count(), esperada.count());
        for (int c = 0; c < esperada.count(); ++c) {
            EXPECT_EQ(pelaLeitura.value(c), esperada.value(c)) << c;
            EXPECT_EQ(pelaLeitura.isNull(c), esperada.isNull(c)) << c;
            EXPECT_EQ(pelaLeitura.value(c).metaType(), esperada.value(c).metaType()) << c;
            EXPECT_EQ(pelaLeitura.fieldName(c), esperada.fieldName(c)) << c;
        }
    }
}

// A statement read again runs in a transaction of its own: it sees what
// was committed since its last run, by this workstation or another, and a
// column added since.
TEST_P(ConsultaEntreEstacoes, AReadRunAgainSeesWhatWasCommittedSinceAndTheTableAsItIsNow)
{
    const QString sql = QStringLiteral("SELECT * FROM XOVDPAR WHERE PARDATLET = ?");
    auto le = [&] {
        const db::Resultado r = db::executa(sql, {QStringLiteral("2026")});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        return r.linhas.isEmpty() ? QSqlRecord() : r.linhas.first();
    };
    EXPECT_EQ(le().value(QStringLiteral("PARNUMSEQ")).toInt(), 40);
    OutraEstacao outra(nomeDoBanco());
    ASSERT_TRUE(outra.aberta()) << outra.erro().text().toStdString();
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 55")));
    EXPECT_EQ(le().value(QStringLiteral("PARNUMSEQ")).toInt(), 55);
    ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 56")).ok);
    EXPECT_EQ(le().value(QStringLiteral("PARNUMSEQ")).toInt(), 56);
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(unidade.iniciada());
        ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 57")).ok);
        EXPECT_EQ(le().value(QStringLiteral("PARNUMSEQ")).toInt(), 57);  // the unit's own change
        ASSERT_TRUE(unidade.commit());
    }
    EXPECT_EQ(le().value(QStringLiteral("PARNUMSEQ")).toInt(), 57);
    const int colunas = le().count();
    ASSERT_TRUE(db::executa(QStringLiteral("ALTER TABLE XOVDPAR ADD COLUNA_NOVA INTEGER")).ok);
    ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET COLUNA_NOVA = 7")).ok);
    const QSqlRecord depois = le();
    EXPECT_EQ(depois.count(), colunas + 1);
    EXPECT_EQ(depois.value(QStringLiteral("COLUNA_NOVA")).toInt(), 7);
    ASSERT_TRUE(db::executa(QStringLiteral("ALTER TABLE XOVDPAR DROP COLUNA_NOVA")).ok);
    EXPECT_EQ(le().count(), colunas);
    // Another workstation changes the table (a newer program's upgrade):
    // the statement prepared before keeps the columns it had, and its rows
    // their values, until this program's connection is opened again, as at
    // its next start.
    ASSERT_TRUE(outra.executa(QStringLiteral("ALTER TABLE XOVDPAR ADD COLUNA_DA_OUTRA INTEGER"))) << outra.erro().text().toStdString();
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET COLUNA_DA_OUTRA = 8, PARNUMSEQ = 58")));
    const QSqlRecord antesDeReabrir = le();
    EXPECT_EQ(antesDeReabrir.count(), colunas);
    EXPECT_EQ(antesDeReabrir.value(QStringLiteral("PARNUMSEQ")).toInt(), 58);
    ASSERT_TRUE(db::reconecta());
    EXPECT_EQ(le().value(QStringLiteral("COLUNA_DA_OUTRA")).toInt(), 8);
}

// A statement a run executes again and again inside its unit of work is
// prepared there once; each run reads the unit's transaction as it stands
// (what the unit wrote since), and a new transaction of the unit (a commit
// midway, the next unit) what was committed before it began. Outside a
// unit each run is a read of its own.
TEST_P(ConsultaEntreEstacoes, AStatementPreparedForTheUnitReadsEachOfItsTransactions)
{
    db::ComandoDaUnidade comando(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARDATLET = ?"));
    auto le = [&](const char* ano) {
        const db::Resultado r = comando.executa({QString::fromLatin1(ano)});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        return r.linhas.isEmpty() ? -1 : r.valor().toInt();
    };
    OutraEstacao outra(nomeDoBanco());
    ASSERT_TRUE(outra.aberta()) << outra.erro().text().toStdString();
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(unidade.iniciada());
        EXPECT_EQ(le("2026"), 40);
        ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 41 WHERE PARDATLET = '2026'")).ok);
        EXPECT_EQ(le("2026"), 41);
        EXPECT_EQ(le("2027"), -1);
        ASSERT_TRUE(outra.executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2027', 70)")))
            << outra.erro().text().toStdString();
        EXPECT_EQ(le("2027"), -1);  // committed after the unit's transaction began
        QString erro;
        ASSERT_TRUE(db::ConfirmaTransacao(&erro)) << erro.toStdString();
        EXPECT_EQ(le("2027"), 70);
        EXPECT_EQ(le("2026"), 41);
        ASSERT_TRUE(unidade.commit());
    }
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 71 WHERE PARDATLET = '2027'")));
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(unidade.iniciada());
        EXPECT_EQ(le("2027"), 71);
    }
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 72 WHERE PARDATLET = '2027'")));
    EXPECT_EQ(le("2027"), 72);
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 73 WHERE PARDATLET = '2027'")));
    EXPECT_EQ(le("2027"), 73);
}

TEST_F(Consulta, AStatementWithReturningGivesItsOneRow)
{
    const db::Resultado r = db::executa(
        QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 1 WHERE PARDATLET = ? RETURNING PARNUMSEQ"), {QStringLiteral("2026")});
    ASSERT_TRUE(r.ok) << r.mensagem().toStdString();
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(r.valor().toInt(), 41);
    const db::Resultado nenhuma = db::executa(
        QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 0 WHERE PARDATLET = ? RETURNING PARNUMSEQ"), {QStringLiteral("1999")});
    ASSERT_TRUE(nenhuma.ok) << nenhuma.mensagem().toStdString();
    EXPECT_TRUE(nenhuma.linhas.isEmpty() || nenhuma.valor().isNull());
    EXPECT_EQ(sequencia(), 41);
}

// A conflict is told in the program's words only; the database's own text
// goes to the log.
TEST_P(ConsultaEntreEstacoes, AnUpdateConflictWithAnotherWorkstationIsToldAsSuch)
{
    QStringList registradas;
    db::defineRegistroDoBanco([&registradas](const QString& texto) { registradas << texto; });
    struct SemRegistro {
        ~SemRegistro() { db::defineRegistroDoBanco({}); }
    } semRegistroAoSair;
    OutraEstacao outra(nomeDoBanco());
    ASSERT_TRUE(outra.aberta()) << outra.erro().text().toStdString();
    ASSERT_TRUE(outra.comeca());
    ASSERT_TRUE(outra.executa(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")));
    // The program changes the row after the other workstation's transaction began.
    ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 41")).ok);
    EXPECT_FALSE(outra.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 50")));
    EXPECT_EQ(db::tipoDaFalha(outra.erro()), db::Falha::Conflito) << outra.erro().text().toStdString();
    const QString mensagem = db::mensagemDaFalha(outra.erro());
    EXPECT_EQ(mensagem, QStringLiteral("Outra estação alterou os mesmos dados ao mesmo tempo; nada foi gravado. "
                                       "Carregue os dados de novo e tente outra vez."));
    ASSERT_EQ(registradas.size(), 1);
    EXPECT_TRUE(registradas.first().contains(QStringLiteral("update conflicts with concurrent update")))
        << registradas.first().toStdString();
}

TEST_P(ConsultaEntreEstacoes, ALostConnectionIsOpenedAgainOnTheNextOperation)
{
    OutraEstacao administrador(nomeDoBanco());
    ASSERT_TRUE(administrador.aberta());

    // A statement on its own.
    ASSERT_TRUE(administrador.derrubaAsOutrasConexoes()) << administrador.erro().text().toStdString();
    const db::Resultado depois = db::executa(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR"));
    ASSERT_TRUE(depois.ok) << depois.mensagem().toStdString();
    EXPECT_EQ(depois.valor().toInt(), 40);

    // A unit of work.
    ASSERT_TRUE(administrador.derrubaAsOutrasConexoes());
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(unidade.iniciada()) << unidade.erro().toStdString();
        ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 41")).ok);
        ASSERT_TRUE(unidade.commit()) << unidade.erro().toStdString();
    }
    EXPECT_EQ(sequencia(), 41);

    // The connection lost inside a unit: the unit fails and says why; the
    // operation after it works again.
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 42")).ok);
        ASSERT_TRUE(administrador.derrubaAsOutrasConexoes());
        const db::Resultado falha = db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 43"));
        EXPECT_FALSE(falha.ok);
        EXPECT_EQ(falha.falha, db::Falha::SemConexao) << falha.erro.text().toStdString();
        EXPECT_TRUE(falha.mensagem().startsWith(QStringLiteral("Não foi possível falar com o banco de dados")));
        EXPECT_FALSE(unidade.commit());
    }
    EXPECT_EQ(sequencia(), 41);
    EXPECT_TRUE(db::executa(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).ok);
}

// A query of the caller's own that the database cannot prepare keeps the
// reason: the connection lost inside a unit of work is told as such, a
// column gone is named.
TEST_P(ConsultaEntreEstacoes, AQueryThatCannotBePreparedKeepsTheDatabasesReason)
{
    {
        db::ConsultaPreparada q(db::ibdb());
        EXPECT_FALSE(q.prepare(QStringLiteral("SELECT PARNUMSEQ_QUE_NAO_HA FROM XOVDPAR WHERE PARNUMUNI = ?")));
        q.addBindValue(QStringLiteral("01"));
        EXPECT_FALSE(q.exec());
        EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("PARNUMSEQ_QUE_NAO_HA"))) << q.lastError().text().toStdString();
    }
    OutraEstacao administrador(nomeDoBanco());
    ASSERT_TRUE(administrador.aberta());
    {
        db::UnidadeDeTrabalho unidade;
        ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 42")).ok);
        ASSERT_TRUE(administrador.derrubaAsOutrasConexoes());
        db::ConsultaPreparada q(db::ibdb());
        q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = ?"));
        q.addBindValue(43);
        EXPECT_FALSE(q.exec());
        EXPECT_EQ(db::tipoDaFalha(q.lastError()), db::Falha::SemConexao) << q.lastError().text().toStdString();
        EXPECT_TRUE(db::mensagemDaFalha(q.lastError()).startsWith(QStringLiteral("Não foi possível falar com o banco de dados")));
        EXPECT_FALSE(unidade.commit());
    }
    EXPECT_EQ(sequencia(), 40);
}

TEST_P(ConsultaEntreEstacoes, AFailedCommitReachesTheCallerAndFailsTheUnit)
{
    OutraEstacao administrador(nomeDoBanco());
    db::UnidadeDeTrabalho unidade;
    ASSERT_TRUE(db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 41")).ok);
    ASSERT_TRUE(administrador.derrubaAsOutrasConexoes());
    QString erro;
    EXPECT_FALSE(db::ConfirmaTransacao(&erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível falar com o banco de dados"))) << erro.toStdString();
    // What came after the failed commit must not be committed alone.
    EXPECT_FALSE(unidade.commit());
    EXPECT_FALSE(unidade.erro().isEmpty());
}

TEST_F(Consulta, AnUnreachableDatabaseIsReportedNotAnEmptyResult)
{
    db::fechaBanco();
    ASSERT_TRUE(QFile::rename(caminhoDoBanco(), caminhoDoBanco() + QStringLiteral(".fora")));
    const db::Resultado r = db::executa(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falha, db::Falha::SemConexao);
    EXPECT_TRUE(r.mensagem().startsWith(QStringLiteral("Não foi possível falar com o banco de dados")));
    db::UnidadeDeTrabalho unidade;
    EXPECT_FALSE(unidade.iniciada());
    EXPECT_TRUE(unidade.erro().startsWith(QStringLiteral("Não foi possível falar com o banco de dados")))
        << unidade.erro().toStdString();
}

// A list read row by row gives the rows executa() gives, sees what was
// committed since its last read, may read its own statement again from a
// row, and starts over from its first row when the connection falls
// midway: the caller's list holds each row once.
TEST_P(ConsultaEntreEstacoes, AListReadRowByRowGivesEachRowOnceEvenAcrossALostConnection)
{
    // Rows enough that the server cannot have sent them all with the first.
    executa(QStringLiteral("CREATE TABLE LINHAS (N INTEGER NOT NULL, TEXTO VARCHAR(40), DIA DATE, VALOR NUMERIC(15,2))"));
    executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN "
                           "INSERT INTO LINHAS VALUES (:I, IIF(MOD(:I, 7) = 0, NULL, 'LINHA ' || :I), "
                           "DATEADD(:I DAY TO DATE '2026-01-01'), :I / 100.0); I = I + 1; END END"));
    const QString sql = QStringLiteral("SELECT N, TEXTO, DIA, VALOR FROM LINHAS WHERE N >= ? ORDER BY N");
    const QVariantList valores{10};
    struct Lista {
        int inicios = 0;
        QList<QVariantList> linhas;
    };
    auto percorre = [&](Lista& lista, const std::function<void(const db::LinhaLida&)>& depois = {}) {
        return db::percorre(
            sql, valores,
            [&](const QSqlRecord& colunas) {
                EXPECT_EQ(colunas.count(), 4);
                ++lista.inicios;
                lista.linhas.clear();
            },
            [&](const db::LinhaLida& l) {
                lista.linhas << QVariantList{l.value(0), l.value(1), l.value(2), l.value(3)};
                if (depois)
                    depois(l);
            });
    };
    const db::Resultado lidas = db::executa(sql, valores);
    ASSERT_TRUE(lidas.ok) << lidas.mensagem().toStdString();
    ASSERT_EQ(lidas.linhas.size(), 4990);
    const auto confere = [&](const Lista& lista) {
        ASSERT_EQ(lista.linhas.size(), lidas.linhas.size());
        for (qsizetype i = 0; i < lista.linhas.size(); i += 97)
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(lista.linhas.at(i).at(c), lidas.linhas.at(i).value(c)) << i << " " << c;
                EXPECT_EQ(lista.linhas.at(i).at(c).metaType(), lidas.linhas.at(i).value(c).metaType()) << i << " " << c;
                EXPECT_EQ(lista.linhas.at(i).at(c).isNull(), lidas.linhas.at(i).isNull(c)) << i << " " << c;
            }
    };
    Lista primeira;
    ASSERT_TRUE(percorre(primeira).ok);
    EXPECT_EQ(primeira.inicios, 1);
    confere(primeira);

    // Another workstation's change, committed: the next read sees it.
    OutraEstacao outra(nomeDoBanco());
    ASSERT_TRUE(outra.aberta()) << outra.erro().text().toStdString();
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE LINHAS SET TEXTO = 'MUDOU' WHERE N = 10")));
    Lista segunda;
    ASSERT_TRUE(percorre(segunda).ok);
    ASSERT_FALSE(segunda.linhas.isEmpty());
    EXPECT_EQ(segunda.linhas.first().at(1).toString(), QStringLiteral("MUDOU"));
    ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE LINHAS SET TEXTO = 'LINHA 10' WHERE N = 10")));

    // From one of its rows, the same list read whole again, and another statement.
    Lista porFora, dentro;
    int vezes = 0;
    ASSERT_TRUE(percorre(porFora, [&](const db::LinhaLida& l) {
                    if (l.value(0).toInt() != 2000)
                        return;
                    ++vezes;
                    EXPECT_TRUE(percorre(dentro).ok);
                    EXPECT_EQ(db::executa(QStringLiteral("SELECT COUNT(*) FROM LINHAS")).valor().toInt(), 5000);
                }).ok);
    EXPECT_EQ(vezes, 1);
    confere(porFora);
    confere(dentro);

    // The connection falls after the first rows were read.
    OutraEstacao administrador(nomeDoBanco());
    ASSERT_TRUE(administrador.aberta());
    Lista caiu;
    bool derrubou = false;
    const db::Resultado depoisDaQueda = percorre(caiu, [&](const db::LinhaLida& l) {
        if (!derrubou && l.value(0).toInt() == 20)
            derrubou = administrador.derrubaAsOutrasConexoes();
    });
    ASSERT_TRUE(derrubou) << administrador.erro().text().toStdString();
    ASSERT_TRUE(depoisDaQueda.ok) << depoisDaQueda.mensagem().toStdString();
    EXPECT_EQ(caiu.inicios, 2);
    confere(caiu);

    // A read that fails is a failure, whatever rows came before.
    Lista falha;
    const db::Resultado falhou = db::percorre(
        QStringLiteral("SELECT 100 / (N - 30) FROM LINHAS WHERE N >= ? ORDER BY N"), valores,
        [&](const QSqlRecord&) { ++falha.inicios; }, [&](const db::LinhaLida& l) { falha.linhas << QVariantList{l.value(0)}; });
    EXPECT_FALSE(falhou.ok);
    EXPECT_EQ(falhou.falha, db::Falha::Outra) << falhou.erro.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Banco, ConsultaEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

TEST_F(Consulta, AnUpdateReturningGivesTheRowItChangedOrNone)
{
    const QString sql = QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 1 WHERE PARNUMUNI = ? RETURNING PARNUMSEQ");
    const db::Resultado mudou = db::executa(sql, {QStringLiteral("01")});
    ASSERT_TRUE(mudou) << mudou.mensagem().toStdString();
    EXPECT_EQ(mudou.valor().toInt(), 41);
    const db::Resultado nenhuma = db::executa(sql, {QStringLiteral("02")});
    ASSERT_TRUE(nenhuma) << nenhuma.mensagem().toStdString();
    EXPECT_TRUE(nenhuma.valor().isNull());
}
