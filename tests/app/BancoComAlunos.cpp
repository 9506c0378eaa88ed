/*
 * Completes a test database with five tables and offers one insert helper for each of them. SetUp
 * lets the base class prepare the database, then creates each table only where the schema lacks
 * it, so the helpers can be called from then on. Rows are tied together by the values the test
 * passes: the same unit and rgm in aluno, matricula and titulo, and the same family code in aluno
 * and familia. The table definitions here declare no foreign keys, so they do not enforce those
 * ties.
 */
#include "BancoComAlunos.h"

#include <QDate>

void BancoComAlunos::SetUp()
{
    BancoDeTeste::SetUp();
    criaSeFaltar(QStringLiteral("XOVDALU"),
                 QStringLiteral("CREATE TABLE XOVDALU (ALUNUMUNI VARCHAR(2) NOT NULL, ALUNUMMAT VARCHAR(5) NOT NULL, "
                                "ALUNUMCOD VARCHAR(5), ALUNOMALU VARCHAR(50), ALUMAERES VARCHAR(1))"));
    criaSeFaltar(QStringLiteral("XOVDRES"),
                 QStringLiteral("CREATE TABLE XOVDRES (RESNUMUNI VARCHAR(2), RESNUMCOD VARCHAR(5) NOT NULL, "
                                "RESNOMPAI VARCHAR(40), RESNOMMAE VARCHAR(40), RESNOMTER VARCHAR(200))"));
    criaSeFaltar(QStringLiteral("XOVDHIS"),
                 QStringLiteral("CREATE TABLE XOVDHIS (HISNUMUNI VARCHAR(2) NOT NULL, HISANOLET VARCHAR(4) NOT NULL, "
                                "HISNUMMAT VARCHAR(5) NOT NULL, HISNUMSER VARCHAR(2), HISTIPTUR VARCHAR(1), "
                                "HISTIPMAT VARCHAR(1), HISTRAN DATE, HIS_CARNE VARCHAR(1))"));
    criaSeFaltar(QStringLiteral("XOVDCLA"),
                 QStringLiteral("CREATE TABLE XOVDCLA (CLANUMUNI VARCHAR(2) NOT NULL, CLACODSER VARCHAR(2) NOT NULL, "
                                "CLADESSER VARCHAR(12), CLANUMSEQ SMALLINT)"));
    criaSeFaltar(QStringLiteral("XOVDCAR"),
                 QStringLiteral("CREATE TABLE XOVDCAR (CARNUMUNI VARCHAR(2), CARANOLET VARCHAR(4), CARNUMMAT VARCHAR(5), "
                                "CARTIPPAG VARCHAR(1), CARNUMPAR VARCHAR(2), CARCODEVE INTEGER, "
                                "CARVALCAR DOUBLE PRECISION, CARVALPAG DOUBLE PRECISION, CARDATVEN DATE, CARDATPAG DATE)"));
}

void BancoComAlunos::criaSeFaltar(const QString& tabela, const QString& ddl)
{
    // Firebird stores unquoted names in upper case, so tabela must be given that way; "xovdalu"
    // would count 0 and the CREATE would then fail on the existing table. Only the table's
    // presence is checked: one that is already there keeps its own columns, and the helpers need
    // the ones they name.
    if (conta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {tabela}) == 0)
        executa(ddl);
}

void BancoComAlunos::aluno(const QString& unidade, const QString& rgm, const QString& nome, const QString& familia,
                           const QString& responsavel)
{
    // The family code is bound before the name, the reverse of the parameter order, because
    // ALUNUMCOD comes before ALUNOMALU in the column list.
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {unidade, rgm, familia, nome, responsavel});
}

void BancoComAlunos::familia(const QString& unidade, const QString& codigo, const QString& pai, const QString& mae,
                             const QString& terceiro)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {unidade, codigo, pai, mae, terceiro});
}

void BancoComAlunos::matricula(const QString& unidade, const QString& ano, const QString& rgm, const QString& serie,
                               const QString& turma, const QString& tipo)
{
    // HISTRAN and HIS_CARNE are not filled, so they stay NULL in a table created here; a test that
    // needs them must update the row.
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {unidade, ano, rgm, serie, turma, tipo});
}

void BancoComAlunos::classe(const QString& unidade, const QString& serie, const QString& descricao, int sequencia)
{
    // CLANUMSEQ is a SMALLINT in the table created here, so sequencia must lie between -32768 and
    // 32767 although it is passed as an int.
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ) VALUES (?, ?, ?, ?)"),
            {unidade, serie, descricao, sequencia});
}

void BancoComAlunos::titulo(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                            const QString& parcela, double valor, const QDate& vencimento, const QVariant& pago,
                            int evento)
{
    // The amount goes into both CARVALCAR and CARVALPAG, paid or not, so only CARDATPAG tells the
    // two apart. Without pago the variant is invalid and a null of type date is bound instead: a
    // title of 100.0 with no payment date stores 100.0 twice and no date.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                           "CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {unidade, ano, rgm, tipo, parcela, evento, valor, valor, vencimento,
             pago.isValid() ? pago : QVariant(QMetaType(QMetaType::QDate))});
}
