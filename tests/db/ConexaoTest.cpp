#include "db/Banco.h"
#include "support/BancoDeTeste.h"

#include <QSqlQuery>

class ConexaoTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        db::fechaBanco();
    }
};

TEST_F(ConexaoTest, OpensTheDatabaseNamedInTheFirstLineOfCaminho)
{
    pasta.escreve(QStringLiteral("caminho.txt"), caminhoDoBanco().toUtf8() + "\nsegunda linha ignorada\n");
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Conectado);
    QSqlQuery q(db::ibdb());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR")));
}

TEST_F(ConexaoTest, MissingEmptyOrWrongCaminhoIsReported)
{
    QFile::remove(pasta.arquivo(QStringLiteral("caminho.txt")));
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::SemCaminho);
    pasta.escreve(QStringLiteral("caminho.txt"), "");
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Falhou);
    pasta.escreve(QStringLiteral("caminho.txt"), pasta.arquivo(QStringLiteral("nao-existe.fdb")).toUtf8());
    EXPECT_EQ(db::ConectaBanco(pasta.caminho()), db::ResultadoConexao::Falhou);
}
