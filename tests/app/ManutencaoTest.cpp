#include "ShellFixture.h"

#include "app/FormRegistry.h"
#include "app/ImportacaoDbf.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/TFrm_ImportarDadosDbf_Unit.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "support/Janelas.h"

#include <QDate>
#include <QLineEdit>
#include <QTableWidget>
#include <shapefil.h>

namespace {

// A small XOVDUNI.DBF: two units, a field the table lacks, a deleted record.
void escreveDbfDeUnidades(const QString& caminho, int linhas = 2)
{
    DBFHandle dbf = DBFCreate(caminho.toLocal8Bit().constData());
    DBFAddField(dbf, "UNINUMUNI", FTString, 2, 0);
    DBFAddField(dbf, "UNIDESUNI", FTString, 40, 0);
    DBFAddField(dbf, "UNIESCOLA", FTInteger, 4, 0);
    DBFAddNativeFieldType(dbf, "UNIDATAOS", 'D', 8, 0);
    DBFAddField(dbf, "SOBRANDO", FTString, 5, 0);
    const char* nomes[] = {"ESCOLA ANTIGA", "COLÉGIO São José", "APAGADA"};
    for (int i = 0; i < linhas + 1; ++i) {
        DBFWriteStringAttribute(dbf, i, 0, QByteArray::number(i + 1).rightJustified(2, '0').constData());
        DBFWriteStringAttribute(dbf, i, 1, QString::fromUtf8(nomes[i % 3]).toLatin1().constData());
        DBFWriteIntegerAttribute(dbf, i, 2, 3);
        char data[] = "20120315";
        DBFWriteAttributeDirectly(dbf, i, 3, data);
        DBFWriteStringAttribute(dbf, i, 4, "X");
    }
    DBFMarkRecordDeleted(dbf, linhas, 1);
    DBFClose(dbf);
}

}  // namespace

class ManutencaoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registraJanelasApp();
    }
};

TEST_F(ManutencaoTest, AccessCodeIsCheckedInUpperCase)
{
    const std::pair<const char*, bool> casos[] = {{"qovr", true}, {"QOVR", true}, {"QOV", false}, {"", false}};
    for (const auto& [codigo, liberado] : casos) {
        TFrm_PasswordDlg_Unit dialogo;
        dialogo.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QString::fromLatin1(codigo));
        dialogo.btnConfirmarClick();
        EXPECT_EQ(sessao().SenhaLiberada, liberado) << codigo;
    }
    TFrm_PasswordDlg_Unit cancelado;
    cancelado.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("QOVR"));
    cancelado.btnCancelarClick();
    EXPECT_FALSE(sessao().SenhaLiberada);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

TEST_F(ManutencaoTest, WrongCodeOpensNothingAndTheFlagIsClearedAfterEveryUse)
{
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    sessao().LoginAtivo = true;
    sessao().DireitosUsuario = QString(70, QLatin1Char('S'));
    bool importadorAbriu = false;
    aoAbrirModal([&](QWidget* dialogo) {
        dialogo->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("errado"));
        static_cast<TFrm_PasswordDlg_Unit*>(dialogo)->btnConfirmarClick();
        aoAbrirModal([&](QWidget* janela) {
            importadorAbriu = true;
            janela->close();
        });
    });
    principal()->acao(QStringLiteral("Utilitarios1"), QStringLiteral("65 - Importar Dados"))->trigger();
    EXPECT_FALSE(importadorAbriu);
    EXPECT_FALSE(sessao().SenhaLiberada);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("TFrm_ImportarDadosDbf_Unit")).isNull());
}

TEST_F(ManutencaoTest, ImportReplacesTheRowsOfTheTableNamedByTheFile)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNINUMTEL) VALUES ('09', 'VELHA', '123')"));
    escreveDbfDeUnidades(pasta.arquivo(QStringLiteral("XOVDUNI.DBF")));
    TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
    janelaDeImportacao.escolheArquivo(pasta.arquivo(QStringLiteral("XOVDUNI.DBF")));
    EXPECT_EQ(janelaDeImportacao.findChild<QLineEdit*>(QStringLiteral("EdArquivo"))->text(), QStringLiteral("XOVDUNI.DBF"));
    EXPECT_EQ(janelaDeImportacao.findChild<QTableWidget*>(QStringLiteral("GridOrigem"))->rowCount(), 2);
    janelaDeImportacao.BTNImportarClick();

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '02'")).toString(),
              QStringLiteral("COLÉGIO São José"));
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDATAOS FROM XOVDUNI WHERE UNINUMUNI = '01'")).toDate(), QDate(2012, 3, 15));
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIESCOLA FROM XOVDUNI WHERE UNINUMUNI = '01'")).toInt(), 3);
    EXPECT_TRUE(valor(QStringLiteral("SELECT UNINUMTEL FROM XOVDUNI WHERE UNINUMUNI = '01'")).isNull());
    EXPECT_EQ(janelaDeImportacao.findChild<QTableWidget*>(QStringLiteral("GridDestino"))->rowCount(), 2);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

TEST_F(ManutencaoTest, EmptyFileStillEmptiesTheTableAndNamesWithoutExtensionWork)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
    escreveDbfDeUnidades(pasta.arquivo(QStringLiteral("XOVDUNI")), 0);
    TabelaDbf origem;
    ASSERT_TRUE(leDbf(pasta.arquivo(QStringLiteral("XOVDUNI")), &origem));
    EXPECT_TRUE(origem.linhas.isEmpty());
    EXPECT_EQ(tabelaDoArquivo(QStringLiteral(" XOVDUNI ")), QStringLiteral("XOVDUNI"));
    EXPECT_EQ(tabelaDoArquivo(QStringLiteral("XOVDUNI.DBF.BAK")), QStringLiteral("XOVDUNI"));
    const ResultadoImportacao resultado = importaTabela(QStringLiteral("XOVDUNI"), origem);
    EXPECT_TRUE(resultado.erro.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
}

TEST_F(ManutencaoTest, FileOfAnUnknownTableChangesNothing)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
    TabelaDbf origem;
    origem.campos = {QStringLiteral("UNINUMUNI")};
    origem.linhas = {{QStringLiteral("01")}};
    for (const char* nome : {"NAOEXISTE", "XOVDUNI; DELETE FROM XOVDUSU", ""}) {
        const ResultadoImportacao resultado = importaTabela(QString::fromLatin1(nome), origem);
        EXPECT_EQ(resultado.erro, QStringLiteral("Erro: Arquivo de destino inexistente.")) << nome;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 1);
}

TEST_F(ManutencaoTest, RowsTheDatabaseRefusesAreSkipped)
{
    TabelaDbf origem;
    origem.campos = {QStringLiteral("UNINUMUNI"), QStringLiteral("UNIDESUNI")};
    origem.linhas = {{QStringLiteral("01"), QStringLiteral("A")},
                     {QStringLiteral("01"), QStringLiteral("REPETIDA")},
                     {QStringLiteral("02"), QStringLiteral("B")}};
    const ResultadoImportacao resultado = importaTabela(QStringLiteral("xovduni"), origem);
    EXPECT_EQ(resultado.gravadas, 2);
    EXPECT_EQ(resultado.recusadas, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
}
