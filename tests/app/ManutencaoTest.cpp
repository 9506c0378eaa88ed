/*
 * Exercises the maintenance side of the program: the access code dialog that guards the import
 * menu item, and the import that replaces a database table with the rows of a dBASE file. The
 * helpers build small files on disk with shapelib, byte for byte where needed, and then patch
 * their headers to produce damage. Tests either drive the import window (pick a file, press
 * import) or call leDbf and then importaTabela directly, and afterwards query the database.
 * Refusals are judged by row counts taken around the import and by the one message the window
 * shows.
 */
#include "ShellFixture.h"

#include "app/FormRegistry.h"
#include "app/ImportacaoDbf.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/TFrm_ImportarDadosDbf_Unit.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "support/Janelas.h"
#include "db/Banco.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <functional>
#include <QLineEdit>
#include <QTableWidget>
#include <shapefil.h>

namespace {

// Describes one field for escreveDbf. The type is the raw dBASE letter, and the width matters to
// the tests that compute sizes: a record takes one mark byte plus the widths, so fields of 2 and
// 20 give 23 bytes.
struct CampoDbf {
    const char* nome;
    char tipo;  // 'C', 'N' or 'D'
    int largura;
    int decimais;
};

// Writes a dBASE file at exactly the path given (the library would add its
// own extension): the fields and the rows as the raw texts of the records.
void escreveDbf(const QString& caminho, const QList<CampoDbf>& campos, const QList<QList<QByteArray>>& linhas)
{
    // The scratch name already ends in .dbf, so the library has nothing to change in it. The
    // rename at the end then gives the caller's exact name, be it XOVDUNI, XOVDUNI.txt or
    // XOVDUNI.DBF.
    const QString rascunho = caminho + QStringLiteral(".rascunho.dbf");
    DBFHandle dbf = DBFCreate(rascunho.toLocal8Bit().constData());
    for (const CampoDbf& c : campos)
        DBFAddNativeFieldType(dbf, c.nome, c.tipo, c.largura, c.decimais);
    for (int r = 0; r < linhas.size(); ++r) {
        for (int i = 0; i < linhas[r].size(); ++i) {
            QByteArray texto = linhas[r][i];
            // Numbers are padded on the left and other types on the right, as dBASE stores them.
            // The text goes in without conversion, which is what lets a test put "inf", "1e999" or
            // the date 20121340 in a field that a typed write would not produce.
            texto = campos[i].tipo == 'N' ? texto.rightJustified(campos[i].largura, ' ')
                                          : texto.leftJustified(campos[i].largura, ' ');
            DBFWriteAttributeDirectly(dbf, r, i, texto.data());
        }
    }
    DBFClose(dbf);
    // QFile::rename does not overwrite, so a file left at the path by an earlier case has to go
    // first. The result is ignored because usually there is none.
    QFile::remove(caminho);
    // A failed ASSERT leaves just this helper, not the test that called it; the test is marked as
    // failed but goes on running.
    ASSERT_TRUE(QFile::rename(rascunho, caminho));
}

// Overwrites bytes of the file's header (little-endian numbers).
void remendaCabecalho(const QString& caminho, qint64 posicao, quint32 valor, int bytes)
{
    // ReadWrite keeps the existing contents, so only the patched bytes change and the file keeps
    // its size. The file closes when the function returns, so callers can open or measure it right
    // after.
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    arquivo.seek(posicao);
    QByteArray dados;
    // The lowest byte goes first: 213 (0xD5) in 2 bytes becomes D5 00, and 10 in 4 bytes becomes
    // 0A 00 00 00.
    for (int i = 0; i < bytes; ++i)
        dados.append(static_cast<char>((valor >> (8 * i)) & 0xff));
    arquivo.write(dados);
}

// A small XOVDUNI.DBF: two units, a field the table lacks, a deleted record.
void escreveDbfDeUnidades(const QString& caminho, int linhas = 2)
{
    const QString rascunho = caminho + QStringLiteral(".rascunho.dbf");
    DBFHandle dbf = DBFCreate(rascunho.toLocal8Bit().constData());
    DBFAddField(dbf, "UNINUMUNI", FTString, 2, 0);
    DBFAddField(dbf, "UNIDESUNI", FTString, 40, 0);
    DBFAddField(dbf, "UNIESCOLA", FTInteger, 4, 0);
    DBFAddNativeFieldType(dbf, "UNIDATAOS", 'D', 8, 0);
    DBFAddField(dbf, "SOBRANDO", FTString, 5, 0);
    const char* nomes[] = {"ESCOLA ANTIGA", "COLÉGIO São José", "APAGADA"};
    // One record more than asked is written, and that last one is marked deleted below. The
    // default of 2 gives units 01 and 02 plus a deleted 03; a count of 0 gives a file whose single
    // record is deleted, so it holds a record but no row to import.
    for (int i = 0; i < linhas + 1; ++i) {
        DBFWriteStringAttribute(dbf, i, 0, QByteArray::number(i + 1).rightJustified(2, '0').constData());
        // The literals are UTF-8 in the source while the file gets one Latin-1 byte per letter, so
        // the reader has to decode the accents for the name to come back intact.
        DBFWriteStringAttribute(dbf, i, 1, QString::fromUtf8(nomes[i % 3]).toLatin1().constData());
        DBFWriteIntegerAttribute(dbf, i, 2, 3);
        char data[] = "20120315";
        DBFWriteAttributeDirectly(dbf, i, 3, data);
        DBFWriteStringAttribute(dbf, i, 4, "X");
    }
    DBFMarkRecordDeleted(dbf, linhas, 1);
    DBFClose(dbf);
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::rename(rascunho, caminho));
}

}  // namespace

// Adds to the shell fixture what these tests share: the registered application windows, which the
// menu tests open, and a configuration file holding the access code QOVR.
class ManutencaoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registraJanelasApp();
        pasta.escreve(QStringLiteral("morvaline.conf"), "CODIGO_MANUTENCAO=QOVR\n");
    }
};

TEST_F(ManutencaoTest, AccessCodeIsCheckedInUpperCase)
{
    // The order of the cases matters: the two accepted codes leave the flag set, so "QOV" also
    // proves that a refused code clears it. "QOV" shows that the start of the code is not enough.
    const std::pair<const char*, bool> casos[] = {{"qovr", true}, {"QOVR", true}, {"QOV", false}, {"", false}};
    for (const auto& [codigo, liberado] : casos) {
        TFrm_PasswordDlg_Unit dialogo;
        dialogo.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QString::fromLatin1(codigo));
        dialogo.btnConfirmarClick();
        EXPECT_EQ(sessao().SenhaLiberada, liberado) << codigo;
    }
    // The flag is already down after the empty code, so this shows that typing the right code and
    // cancelling does not raise it.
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
    // The first probe handles the password dialog and, from inside it, arms a second probe for
    // whatever modal window opens next. Armed earlier, the second could not be told apart from the
    // first.
    aoAbrirModal([&](QWidget* dialogo) {
        dialogo->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("errado"));
        static_cast<TFrm_PasswordDlg_Unit*>(dialogo)->btnConfirmarClick();
        aoAbrirModal([&](QWidget* janela) {
            importadorAbriu = true;
            janela->close();
        });
    });
    principal()->acao(QStringLiteral("Utilitarios1"), QStringLiteral("65 - Importar Dados"))->trigger();
    // The answer is copied before the leftover probe is used up, because the dummy dialog below
    // triggers that same probe and sets importadorAbriu to true. The probe also refers to local
    // variables of this test, so it must not outlive them.
    const bool abriuPeloMenu = importadorAbriu;
    if (!abriuPeloMenu) {
        QDialog sobra;  // takes the probe left waiting for the importer
        sobra.exec();
    }
    EXPECT_FALSE(abriuPeloMenu);
    EXPECT_FALSE(sessao().SenhaLiberada);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
    EXPECT_TRUE(FormRegistry::slot(QStringLiteral("TFrm_ImportarDadosDbf_Unit")).isNull());
}

TEST_F(ManutencaoTest, UntilACodeIsSetNoCodeIsAcceptedAndTheMenuSaysHowToSetIt)
{
    // SetUp has written a code, so it is taken away here to reach the state where none is
    // configured.
    QFile::remove(pasta.arquivo(QStringLiteral("morvaline.conf")));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    sessao().LoginAtivo = true;
    sessao().DireitosUsuario = QString(70, QLatin1Char('S'));
    // The empty text is the case to watch: compared carelessly, it would equal a code that was
    // never set.
    for (const char* codigo : {"QOVR", "", "qovr"}) {
        TFrm_PasswordDlg_Unit dialogo;
        dialogo.findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QString::fromLatin1(codigo));
        dialogo.btnConfirmarClick();
        EXPECT_FALSE(sessao().SenhaLiberada) << codigo;
    }
    bool algoAbriu = false;
    // With no code configured, not even the password dialog may open, so a single probe watching
    // for any modal window is enough.
    aoAbrirModal([&](QWidget* janela) {
        algoAbriu = true;
        janela->close();
    });
    principal()->acao(QStringLiteral("Utilitarios1"), QStringLiteral("65 - Importar Dados"))->trigger();
    const bool abriuPeloMenu = algoAbriu;
    if (!abriuPeloMenu) {
        QDialog sobra;  // takes the probe left waiting
        sobra.exec();
    }
    EXPECT_FALSE(abriuPeloMenu);
    // The list has not been cleared since the start, so a count of one also shows that the three
    // refused confirmations above were silent and that the message came from the menu item.
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("CODIGO_MANUTENCAO=")));
}

TEST_F(ManutencaoTest, ImportReplacesTheRowsOfTheTableNamedByTheFile)
{
    // A row the file does not contain, with a phone number, so that the checks can tell replacing
    // from merging: had it survived, the count below would be 3.
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNINUMTEL) VALUES ('09', 'VELHA', '123')"));
    escreveDbfDeUnidades(pasta.arquivo(QStringLiteral("XOVDUNI.DBF")));
    TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
    janelaDeImportacao.escolheArquivo(pasta.arquivo(QStringLiteral("XOVDUNI.DBF")));
    EXPECT_EQ(janelaDeImportacao.findChild<QLineEdit*>(QStringLiteral("EdArquivo"))->text(), QStringLiteral("XOVDUNI.DBF"));
    // The file holds three records, but the deleted one must not reach the grid or the table.
    EXPECT_EQ(janelaDeImportacao.findChild<QTableWidget*>(QStringLiteral("GridOrigem"))->rowCount(), 2);
    janelaDeImportacao.BTNImportarClick();

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '02'")).toString(),
              QStringLiteral("COLÉGIO São José"));
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDATAOS FROM XOVDUNI WHERE UNINUMUNI = '01'")).toDate(), QDate(2012, 3, 15));
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIESCOLA FROM XOVDUNI WHERE UNINUMUNI = '01'")).toInt(), 3);
    // The file has no field for this column, so it stays null in the imported rows. The extra
    // field SOBRANDO, which the table lacks, is skipped without a message.
    EXPECT_TRUE(valor(QStringLiteral("SELECT UNINUMTEL FROM XOVDUNI WHERE UNINUMUNI = '01'")).isNull());
    EXPECT_EQ(janelaDeImportacao.findChild<QTableWidget*>(QStringLiteral("GridDestino"))->rowCount(), 2);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

// Students imported from a dBASE file sort by name as Portuguese does, as
// the ones saved by the windows: the import writes the names, the database
// their order.
TEST_F(ManutencaoTest, ImportedNamesSortAsPortugueseDoes)
{
    // Chosen so that sorting by character codes fails: it would give CÉSAR, ERICA, ZÉLIA, ÁLVARO,
    // ÇAIO, ÉRICO, with the accented initials after Z. ERICA and ÉRICO differ by accent and by
    // last letter, and the last letter must decide.
    const QList<QByteArray> nomes{"ZÉLIA", "ÉRICO", "ERICA", "ÁLVARO", "CÉSAR", "ÇAIO"};
    QList<QList<QByteArray>> linhas;
    for (int i = 0; i < nomes.size(); ++i)
        linhas << QList<QByteArray>{"01", QByteArray::number(i + 1).rightJustified(5, '0'),
                                    QString::fromUtf8(nomes[i]).toLatin1()};
    escreveDbf(pasta.arquivo(QStringLiteral("XOVDALU.DBF")), {{"ALUNUMUNI", 'C', 2, 0}, {"ALUNUMMAT", 'C', 5, 0},
                                                              {"ALUNOMALU", 'C', 50, 0}}, linhas);
    TabelaDbf origem;
    ASSERT_TRUE(leDbf(pasta.arquivo(QStringLiteral("XOVDALU.DBF")), &origem));
    const ResultadoImportacao resultado = importaTabela(QStringLiteral("XOVDALU"), origem);
    ASSERT_TRUE(resultado.erro.isEmpty()) << resultado.erro.toStdString();
    QStringList ordem;
    QSqlQuery q(db::ibdb());
    // Sorts by the ordering column, which is not among the file's fields, and reads back the name
    // itself. The test thus covers both the stored text and the order derived from it.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TRIM(ALUNOMALU) FROM XOVDALU ORDER BY ALUNOMALU_ORDEM")));
    while (q.next())
        ordem << q.value(0).toString();
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("ÁLVARO"), QStringLiteral("ÇAIO"), QStringLiteral("CÉSAR"),
                                  QStringLiteral("ERICA"), QStringLiteral("ÉRICO"), QStringLiteral("ZÉLIA")}));
}

TEST_F(ManutencaoTest, EmptyFileStillEmptiesTheTableAndNamesWithoutExtensionWork)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
    // A count of 0 still writes one deleted record, so the reader has to skip it to arrive at no
    // rows. The path has no extension, and the file must be found under just that name.
    escreveDbfDeUnidades(pasta.arquivo(QStringLiteral("XOVDUNI")), 0);
    TabelaDbf origem;
    ASSERT_TRUE(leDbf(pasta.arquivo(QStringLiteral("XOVDUNI")), &origem));
    EXPECT_TRUE(origem.linhas.isEmpty());
    // The table name is the file name without surrounding spaces, cut at the first dot:
    // "XOVDUNI.DBF.BAK" gives XOVDUNI, not XOVDUNI.DBF.
    EXPECT_EQ(tabelaDoArquivo(QStringLiteral(" XOVDUNI ")), QStringLiteral("XOVDUNI"));
    EXPECT_EQ(tabelaDoArquivo(QStringLiteral("XOVDUNI.DBF.BAK")), QStringLiteral("XOVDUNI"));
    const ResultadoImportacao resultado = importaTabela(QStringLiteral("XOVDUNI"), origem);
    EXPECT_TRUE(resultado.erro.isEmpty());
    // An import without rows is valid and not an error: the unit 09 inserted above is gone because
    // the import replaces the whole table.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 0);
}

TEST_F(ManutencaoTest, FileOfAnUnknownTableChangesNothing)
{
    executa(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI) VALUES ('09')"));
    TabelaDbf origem;
    origem.campos = {QStringLiteral("UNINUMUNI")};
    origem.linhas = {{QStringLiteral("01")}};
    // A name that carries SQL text and an empty name get the same answer as a table that does not
    // exist, although the rows offered would fit XOVDUNI.
    for (const char* nome : {"NAOEXISTE", "XOVDUNI; DELETE FROM XOVDUSU", ""}) {
        const ResultadoImportacao resultado = importaTabela(QString::fromLatin1(nome), origem);
        EXPECT_EQ(resultado.erro, QStringLiteral("Erro: Arquivo de destino inexistente.")) << nome;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 1);
}

// Every file below is refused whole: the table it names keeps its rows and
// the message says why.
TEST_F(ManutencaoTest, ARefusedOrDamagedFileLeavesEveryTableAsItWas)
{
    // Rows are put in place first so that a table emptied or replaced by a refused import shows up
    // in the counts below.
    unidade(QStringLiteral("08"), QStringLiteral("OITO"), 3);
    unidade(QStringLiteral("09"), QStringLiteral("NOVE"), 3);
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER) VALUES ('01', '1S')"));
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER) VALUES ('01', '2S')"));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    usuario(QStringLiteral("01"), QStringLiteral("ADMIN"), QStringLiteral("x"), QStringLiteral("S"));
    const QList<CampoDbf> unidades = {{"UNINUMUNI", 'C', 2, 0}, {"UNIDESUNI", 'C', 20, 0}};
    const QList<CampoDbf> parametros = {{"PARNUMUNI", 'C', 2, 0}, {"PARDATLET", 'C', 4, 0}, {"PARMEDNOT", 'N', 12, 2}};
    // Three records of 23 bytes (the mark and 2 + 20) after a 97-byte header, plus the end mark:
    // 97 + 69 + 1 = 167 bytes. The header cases start from this file, which has nothing wrong with
    // it until it is patched.
    const auto unidadesBoas = [&](const QString& c) { escreveDbf(c, unidades, {{"01", "A"}, {"02", "B"}, {"03", "C"}}); };
    const auto numeroDoCabecalho = [&](qint64 posicao, quint32 valor, int bytes) {
        // The returned writer runs later, in the loop over the cases, so it copies the position,
        // value and size. They are parameters of this call and would be gone by then if held by
        // reference.
        return [=](const QString& c) {
            unidadesBoas(c);
            remendaCabecalho(c, posicao, valor, bytes);
        };
    };
    // One refused file: the name it is saved under, which selects the table, the function that
    // writes it, and a fragment the message must contain. The fragment makes sure that the file
    // was refused for the intended reason and not for another.
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::function<void(const QString&)> escreve;
        const char* motivo;
    };
    const Caso casos[] = {
        {"no field is a column", "XOVDCLA.DBF",
         [](const QString& c) { escreveDbf(c, {{"FOO", 'C', 3, 0}, {"BAR", 'C', 3, 0}}, {{"a", "b"}}); },
         "Nenhum campo do arquivo é coluna da tabela XOVDCLA"},
        {"every row refused by NOT NULL", "XOVDUNI.DBF",
         [](const QString& c) { escreveDbf(c, {{"UNIDESUNI", 'C', 20, 0}}, {{"SEM CHAVE"}, {"OUTRA"}}); },
         "recusada pelo banco de dados"},
        {"one row refused among good ones", "XOVDUNI.DBF",
         [&](const QString& c) { escreveDbf(c, unidades, {{"01", "A"}, {"01", "REPETIDA"}, {"02", "B"}}); },
         "A linha 2 do arquivo foi recusada"},
        {"header without fields", "XOVDUNI.DBF", [](const QString& c) { escreveDbf(c, {}, {}); },
         "O arquivo não tem campos."},
        {"empty schema-step table", "MORVALINE_ESQUEMA.dbf",
         [](const QString& c) { escreveDbf(c, {{"PASSO", 'C', 40, 0}}, {}); }, "mantida pelo próprio programa"},
        {"commit receipts table", "MORVALINE_RECIBO.dbf",
         [](const QString& c) {
             escreveDbf(c, {{"ID", 'C', 38, 0}, {"ESTACAO", 'C', 60, 0}, {"CAMINHO", 'C', 200, 0}},
                        {{"X", "ESTACAO", "/tmp/fora.txt"}});
         },
         "mantida pelo próprio programa"},
        {"users table", "XOVDUSU.dbf",
         [](const QString& c) { escreveDbf(c, {{"USUNUMUNI", 'C', 2, 0}, {"USUDESUSU", 'C', 10, 0}}, {{"01", "X"}}); },
         "mantida pelo próprio programa"},
        {"10 records declared, 3 in the file", "XOVDUNI.DBF", numeroDoCabecalho(4, 10, 4), "incompleto ou corrompido"},
        {"record length 0xffff", "XOVDUNI.DBF", numeroDoCabecalho(10, 0xffff, 2), "incompleto ou corrompido"},
        {"1,000,000 records declared", "XOVDUNI.DBF", numeroDoCabecalho(4, 1000000, 4), "incompleto ou corrompido"},
        {"0x7fffffff records declared", "XOVDUNI.DBF", numeroDoCabecalho(4, 0x7fffffff, 4), "incompleto ou corrompido"},
        // A file holding more records than it declares would replace the
        // table with part of itself, or empty it.
        {"0 records declared, 3 in the file", "XOVDUNI.DBF", numeroDoCabecalho(4, 0, 4),
         "o cabeçalho declara 0 registro(s) de 23 bytes"},
        {"2 records declared, 3 in the file", "XOVDUNI.DBF", numeroDoCabecalho(4, 2, 4),
         "ele guarda registros que o cabeçalho não conta"},
        // One record as long as the three, the size agreeing with the
        // header: the fields would be read from the wrong columns.
        {"record length other than the fields' widths", "XOVDUNI.DBF",
         [&](const QString& c) {
             unidadesBoas(c);
             // The file has 167 bytes, so 167 - 97 = 70 becomes the record length: the three
             // records and the end mark taken as one. One record of 70 bytes then fits the file
             // exactly, and comparing sizes cannot reveal the damage; the field widths can.
             const qint64 tamanho = QFileInfo(c).size();
             remendaCabecalho(c, 4, 1, 4);
             remendaCabecalho(c, 10, quint32(tamanho - 97), 2);  // the header: 32 bytes, 32 a field and its end mark
         },
         "mas os campos somam 23"},
        {"bytes after the end mark", "XOVDUNI.DBF",
         [&](const QString& c) {
             unidadesBoas(c);
             // Appending leaves the header untouched, so the declared 3 records still fit and the
             // two extra bytes are the sole sign of trouble.
             QFile f(c);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("01");
         },
         "ele guarda registros que o cabeçalho não conta"},
        {"infinity in a money column", "XOVDPAR.DBF",
         [&](const QString& c) { escreveDbf(c, parametros, {{"02", "2013", "inf"}}); }, "número inválido no campo PARMEDNOT"},
        {"NaN in a money column", "XOVDPAR.DBF",
         [&](const QString& c) { escreveDbf(c, parametros, {{"02", "2013", "nan"}}); }, "número inválido no campo PARMEDNOT"},
        {"overflowing number", "XOVDPAR.DBF",
         [&](const QString& c) { escreveDbf(c, parametros, {{"02", "2013", "1e999"}}); }, "número inválido no campo PARMEDNOT"},
        {"impossible date", "XOVDUNI.DBF",
         [](const QString& c) {
             // The first row is good and the second has month 13 and day 40. The good row must not
             // be kept either.
             escreveDbf(c, {{"UNINUMUNI", 'C', 2, 0}, {"UNIDATAOS", 'D', 8, 0}},
                        {{"01", "20120315"}, {"02", "20121340"}});
         },
         "data inválida no campo UNIDATAOS"},
    };
    const char* tabelas[] = {"XOVDUNI", "XOVDCLA", "XOVDPAR", "XOVDUSU", "MORVALINE_ESQUEMA", "MORVALINE_RECIBO"};
    // Taken once, before the first case, and compared after each one, so a change made by one case
    // cannot become the starting point of the next.
    QMap<QString, int> antes;
    for (const char* t : tabelas)
        antes[QString::fromLatin1(t)] = conta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t));
    for (const Caso& caso : casos) {
        const QString caminho = pasta.arquivo(QString::fromLatin1(caso.arquivo));
        caso.escreve(caminho);
        // Cleared for each case so that exactly one message has to come from this pick and import
        // together, whichever of the two steps refuses the file.
        mensagens->mostradas.clear();
        TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
        janelaDeImportacao.escolheArquivo(caminho);
        janelaDeImportacao.BTNImportarClick();
        for (const char* t : tabelas)
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t)), antes[QString::fromLatin1(t)])
                << caso.nome << ": " << t;
        ASSERT_EQ(mensagens->mostradas.size(), 1) << caso.nome;
        EXPECT_TRUE(mensagens->ultimo().contains(QString::fromUtf8(caso.motivo))) << caso.nome << ": " << mensagens->ultimo().toStdString();
        QFile::remove(caminho);
    }
    // Equal counts would not reveal rows swapped for the same number of others, so the contents of
    // one row are checked too.
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '08'")).toString(), QStringLiteral("OITO"));
}

// A header whose length lies about its field descriptors: the records the
// file holds read as part of the header, the count says 0, and the size
// agrees. Refused before the table is touched, whatever else the header
// says about itself.
TEST_F(ManutencaoTest, AHeaderWhoseLengthLiesIsRefusedAndTheTableKeepsItsRows)
{
    unidade(QStringLiteral("08"), QStringLiteral("OITO"), 3);
    unidade(QStringLiteral("09"), QStringLiteral("NOVE"), 3);
    const QString caminho = pasta.arquivo(QStringLiteral("XOVDUNI.DBF"));
    // Two fields: a header of 32 + 2 x 32 + 1 = 97 bytes, records of 23
    // bytes (the mark and 2 + 20), five of them: 212 bytes, and the end mark.
    const auto cincoUnidades = [&] {
        escreveDbf(caminho, {{"UNINUMUNI", 'C', 2, 0}, {"UNIDESUNI", 'C', 20, 0}},
                   {{"01", "A"}, {"02", "B"}, {"03", "C"}, {"04", "D"}, {"05", "E"}});
        ASSERT_EQ(QFileInfo(caminho).size(), 97 + 5 * 23 + 1);
    };
    // Unlike the table of cases above, each entry here damages an existing file in place; the path
    // and the table are the same for all.
    struct Caso {
        const char* nome;
        std::function<void()> estraga;
        const char* motivo;
    };
    // The other offsets follow from the layout: 96 is the last header byte, the 0x0D that ends the
    // fields; 64 is where the second descriptor starts, so 0x0D there leaves one field and 32 + 32
    // + 1 = 65 bytes; 32 + 11 is the type letter of the first field. Zeros at 64 blank the second
    // name.
    const Caso casos[] = {
        {"header as long as the file, 0 records",
         [&] {
             // With no records declared, the size worked out from the header is 213 + 0 x 23 =
             // 213, exactly the file's size.
             remendaCabecalho(caminho, 4, 0, 4);
             remendaCabecalho(caminho, 8, 97 + 5 * 23 + 1, 2);
         },
         "declara 213 bytes de cabeçalho, mas os seus 2 campo(s) ocupam 97"},
        {"header as long as the file less its end mark, 0 records",
         [&] {
             // 212 bytes of header and no records leave one byte over, which is just what the end
             // mark takes.
             remendaCabecalho(caminho, 4, 0, 4);
             remendaCabecalho(caminho, 8, 97 + 5 * 23, 2);
         },
         "declara 212 bytes de cabeçalho, mas os seus 2 campo(s) ocupam 97"},
        {"header one record longer, 4 records",
         [&] {
             // The first record is counted as header: 120 + 4 x 23 = 212, and the end mark makes
             // 213. Accepted, this file would lose unit 01 without a sign.
             remendaCabecalho(caminho, 4, 4, 4);
             remendaCabecalho(caminho, 8, 97 + 23, 2);
         },
         "declara 120 bytes de cabeçalho"},
        {"end mark overwritten",
         [&] { remendaCabecalho(caminho, 96, ' ', 1); },
         "a marca do fim dos campos (0x0D) não está onde"},
        {"end mark moved into the second descriptor",
         [&] { remendaCabecalho(caminho, 64, 0x0d, 1); },
         "declara 97 bytes de cabeçalho, mas os seus 1 campo(s) ocupam 65"},
        {"a field type no dBASE field has",
         [&] { remendaCabecalho(caminho, 32 + 11, 'X', 1); },
         "o campo 1 não tem um nome e um tipo de campo do dBASE"},
        {"a field without a name",
         [&] { remendaCabecalho(caminho, 64, 0, 4); },
         "o campo 2 não tem um nome e um tipo de campo do dBASE"},
    };
    for (const Caso& caso : casos) {
        // Written anew each time, since the damage is done in place and would otherwise add up
        // from case to case.
        cincoUnidades();
        caso.estraga();
        mensagens->mostradas.clear();
        TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
        janelaDeImportacao.escolheArquivo(caminho);
        janelaDeImportacao.BTNImportarClick();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 2) << caso.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '09'")).toString(), QStringLiteral("NOVE"))
            << caso.nome;
        ASSERT_EQ(mensagens->mostradas.size(), 1) << caso.nome;
        EXPECT_TRUE(mensagens->ultimo().contains(QString::fromUtf8(caso.motivo))) << caso.nome << ": " << mensagens->ultimo().toStdString();
    }
    // The same file as written imports its five units.
    cincoUnidades();
    // The last refused case left its message in the list. This closing import shows that the
    // refusals came from the patches and not from the file they were applied to.
    mensagens->mostradas.clear();
    TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
    janelaDeImportacao.escolheArquivo(caminho);
    janelaDeImportacao.BTNImportarClick();
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '05'")).toString(), QStringLiteral("E"));
}

TEST_F(ManutencaoTest, TheFileIsReadAsPickedAndNamesTheTableWhateverTheBoxShows)
{
    usuario(QStringLiteral("01"), QStringLiteral("ADMIN"), QStringLiteral("x"), QStringLiteral("S"));
    const QList<CampoDbf> unidades = {{"UNINUMUNI", 'C', 2, 0}, {"UNIDESUNI", 'C', 20, 0}};
    // A sibling with the ".dbf" extension must not be read in its place.
    escreveDbf(pasta.arquivo(QStringLiteral("XOVDUNI.dbf")), unidades, {{"77", "VIZINHO"}});
    // Shapelib's own open swaps the extension for .dbf, which would lead it to the sibling. The
    // two files hold different units, 77 and 05, so the table shows which one was read.
    escreveDbf(pasta.arquivo(QStringLiteral("XOVDUNI.txt")), unidades, {{"05", "ESCOLHIDO"}});
    TFrm_ImportarDadosDbf_Unit janelaDeImportacao;
    janelaDeImportacao.escolheArquivo(pasta.arquivo(QStringLiteral("XOVDUNI.txt")));
    auto* caixa = janelaDeImportacao.findChild<QLineEdit*>(QStringLiteral("EdArquivo"));
    EXPECT_TRUE(caixa->isReadOnly());
    // Read-only stops typing but not setText, so the box can be made to name another table. The
    // import must still go by the picked file and leave the single user in XOVDUSU alone.
    caixa->setText(QStringLiteral("XOVDUSU"));
    janelaDeImportacao.BTNImportarClick();

    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUSU")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT UNIDESUNI FROM XOVDUNI WHERE UNINUMUNI = '05'")).toString(),
              QStringLiteral("ESCOLHIDO"));
    EXPECT_TRUE(mensagens->mostradas.isEmpty()) << mensagens->ultimo().toStdString();
}
