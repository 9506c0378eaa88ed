/*
 * Checks the harness the server tests rest on. One test opens a second named connection beside the
 * program's own and counts rows before and after a commit; the other starts a separate process,
 * waits for it and looks for the row it wrote.
 */
#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/ServidorDeTeste.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// The server group's own harness: two connections to one database through
// the test server behave as two workstations, and another process of the test
// reaches the same database.

namespace {

class Servidor : public BancoNoServidor {
protected:
    int contaNaOutra(QSqlDatabase& outra)
    {
        // Each count runs in its own transaction, so it sees what was committed before it began
        // rather than an older snapshot. A failed query gives -1, which cannot pass for an empty
        // table.
        outra.transaction();
        QSqlQuery q(outra);
        const int n = q.exec(QStringLiteral("SELECT COUNT(*) FROM XOVDGER")) && q.next() ? q.value(0).toInt() : -1;
        q.finish();
        outra.commit();
        return n;
    }
};

}  // namespace

TEST_F(Servidor, TwoConnectionsSeeEachOthersWorkOnlyAfterItsCommit)
{
    EXPECT_TRUE(db::ibdb().databaseName().startsWith(servidor::endereco()));
    QString erro;
    QSqlDatabase outra = servidor::abreConexao(QStringLiteral("outra"), caminhoDoBanco(), &erro);
    ASSERT_TRUE(outra.isOpen()) << erro.toStdString();
    {
        db::UnidadeDeTrabalho unidade;
        executa(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI) VALUES ('01')"));
        EXPECT_EQ(contaNaOutra(outra), 0);
        ASSERT_TRUE(unidade.commit());
    }
    EXPECT_EQ(contaNaOutra(outra), 1);
    outra.close();
    // removeDatabase needs every QSqlDatabase copy of the connection gone, so the handle is
    // emptied first.
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outra"));
}

TEST_F(Servidor, AnotherProcessWritesToTheSameDatabase)
{
    // The DISABLED_ prefix keeps that test out of ordinary runs; it is started here by name.
    servidor::OutroProcesso outro(QStringLiteral("OutroProcessoDoServidor.DISABLED_OtherProcessWritesARow"), servidor::ambienteDoOutroProcesso(pasta));
    const servidor::Resultado r = outro.espera();
    ASSERT_TRUE(r.terminou) << r.saida.toStdString();
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDGER WHERE GERNUMUNI = '02'")), 1);
}

// The other process's part of the test above.
TEST(OutroProcessoDoServidor, DISABLED_OtherProcessWritesARow)
{
    QString erro;
    ASSERT_TRUE(servidor::abreNoOutroProcesso(&erro)) << erro.toStdString();
    QSqlQuery q(db::ibdb());
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO XOVDGER (GERNUMUNI) VALUES ('02')")));
    db::fechaBanco();
}
