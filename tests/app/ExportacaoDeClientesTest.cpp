/*
 * Exports the students of the school year picked in the main window and checks the file byte by
 * byte, the grid and the messages. The fixture seeds students who belong in the export beside
 * others who must stay out, and the result is compared with a stored reference file. One test
 * checks the fixed-width line without a window. The last two make the write and then the read
 * fail, and expect one error message and an empty grid.
 */
#include "ShellFixture.h"

#include "app/ExportacaoDeClientes.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TfrmExportacaoQB.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The students of the selected school year with their family's address,
// written to "teste.txt" in fixed columns.
class ExportacaoDeClientesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        familia("00010", {"123.456.789-01", "RUA DAS FLORES, 100", "JARDIM AMÉRICA", "01234567", "SÃO PAULO", "SP",
                          "familia@exemplo.com.br"});
        // A family with only its code: its student is still exported, with the address fields
        // unfilled.
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMCOD) VALUES ('00011')"));
        // Of the six students, three are expected in the export: 00123 and 00007 of unit 01 and
        // 00050 of unit 02.
        aluno("01", "00123", "JOSÉ DA SILVA SAURO PEREIRA DE ALBUQUERQUE", "00010", "2012");
        aluno("01", "00007", "ANA", "00011", "2012");
        aluno("02", "00050", "BIA", "00010", "2012");
        aluno("01", "00200", "SEM MATRÍCULA NO ANO", "00010", "2011");
        // Same RGM as JOSÉ but another unit and year. Matching enrolments by RGM alone would bring
        // this student into 2012.
        aluno("02", "00123", "MESMO RGM EM OUTRA UNIDADE", "00011", "2011");
        // Enrolled in 2012, but family 00099 has no row in XOVDRES, so the student is left out.
        aluno("01", "00300", "SEM FAMÍLIA", "00099", "2012");
        // The export window is given no year of its own. The first item added to an empty
        // drop-down becomes the current one, so 2012 is the selected year.
        principal()->CBANO()->clear();
        principal()->CBANO()->addItem(QStringLiteral("2012"));
    }
    // Expects seven values in the order of the columns after RESNUMCOD; with the code they fill
    // the eight placeholders.
    void familia(const char* codigo, const std::vector<const char*>& dados)
    {
        QVariantList valores{QString::fromLatin1(codigo)};
        for (const char* d : dados)
            valores << QString::fromUtf8(d);
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMCOD, RESCPF, RESDESEND, RESDESBAI, RESNUMCEP, RESDESCID, "
                               "RESDESUFE, RESEMAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                valores);
    }
    // Writes two rows, the student and the enrolment for the year, tied by unit and RGM.
    void aluno(const char* unidade, const char* rgm, const char* nome, const char* familia, const char* ano)
    {
        const QString uni = QString::fromLatin1(unidade), mat = QString::fromLatin1(rgm);
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD) VALUES (?, ?, ?, ?)"),
                {uni, mat, QString::fromUtf8(nome), QString::fromLatin1(familia)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT) VALUES (?, ?, ?)"),
                {uni, QString::fromLatin1(ano), mat});
    }
    // Gives an empty array when the reference file cannot be opened, so the caller checks for that
    // before comparing.
    static QByteArray golden()
    {
        QFile f(QStringLiteral(MORVALINE_GOLDEN_APP "/teste.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExportacaoDeClientesTest, ExportWritesTheReviewedFileAndShowsItsRows)
{
    TfrmExportacaoQB janela;
    auto* grade = filho<QTableWidget>(&janela, QStringLiteral("DBGrid1"));
    for (int vez = 0; vez < 2; ++vez) {  // a second export replaces the file with the same rows
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("BitBtn1")), Qt::LeftButton);
        const QByteArray esperado = golden();
        ASSERT_FALSE(esperado.isEmpty());
        EXPECT_EQ(pasta.le(QStringLiteral("teste.txt")), esperado) << vez;
        ASSERT_EQ(grade->rowCount(), 3);
    }
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
    // The 42-character name is cut to its first 30 characters, and the grid shows the cut text,
    // not the full name from the database.
    EXPECT_EQ(grade->item(1, 1)->text(), QStringLiteral("JOSÉ DA SILVA SAURO PEREIRA DE"));
    EXPECT_EQ(grade->horizontalHeaderItem(12)->text(), QStringLiteral("Email"));
}

TEST_F(ExportacaoDeClientesTest, EveryLineHas308ColumnsWithTheCodeInTheFirstEight)
{
    // A line has 13 fields; only the first and the last are filled, so the blank ones between them
    // must still take up their columns.
    LinhaDeExportacao linha(13);
    linha[0] = QStringLiteral("12345");
    linha[12] = QString(130, QLatin1Char('e'));
    const QByteArray bytes = linhaDoArquivo(linha);
    EXPECT_EQ(bytes.size(), 308);
    EXPECT_TRUE(bytes.startsWith("12345     "));
    // The e-mail starts at offset 187 and its 130 characters are cut to 120; one closing blank
    // brings the line to 187 + 120 + 1 = 308.
    EXPECT_EQ(bytes.mid(187), QByteArray(120, 'e') + ' ');
    // With no students the content is empty: there is no heading line.
    EXPECT_EQ(conteudoDaExportacao({}), QByteArray());
}

TEST_F(ExportacaoDeClientesTest, AFileThatCannotBeWrittenIsReportedAndShowsNoRows)
{
    // A folder that already has the file's name makes opening the file for writing fail.
    ASSERT_TRUE(QDir(pasta.caminho()).mkdir(QStringLiteral("teste.txt")));
    TfrmExportacaoQB janela;
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O arquivo teste.txt não pôde ser gravado.")));
    EXPECT_EQ(filho<QTableWidget>(&janela, QStringLiteral("DBGrid1"))->rowCount(), 0);
}

// A read the database refuses to prepare (here a column gone) tells the
// clerk the database's reason, and writes no file.
TEST_F(ExportacaoDeClientesTest, AStudentReadThatFailsTellsTheDatabasesReasonAndWritesNothing)
{
    // The export reads this column by name, so its query fails and the database's reason mentions
    // it.
    executa(QStringLiteral("ALTER TABLE XOVDRES DROP RESEMAIL"));
    TfrmExportacaoQB janela;
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("Os alunos não puderam ser lidos; nada foi exportado.\n")));
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("RESEMAIL"))) << mensagens->ultimo().toStdString();
    // The students are read before the file is created, so a failed read leaves no empty file
    // behind.
    EXPECT_FALSE(QFile::exists(QDir(pasta.caminho()).filePath(QStringLiteral("teste.txt"))));
    EXPECT_EQ(filho<QTableWidget>(&janela, QStringLiteral("DBGrid1"))->rowCount(), 0);
}
