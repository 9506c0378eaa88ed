/*
 * These tests run the bank return windows against real files in a temporary folder and titles in
 * the test database. A search fills the left list, a move passes the files to the right list, and
 * the run settles the titles, renames the files it committed and reports the rest through the
 * message recorder. The windows take the school unit and year from the global session, so the
 * fixture fills it before a window is built and resets it afterwards. The last two tests cover the
 * list of unmatched payments and the creation of windows by class name.
 */
#include "ArquivoDeRetornoDeTeste.h"
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "bank/Registro.h"
#include "bank/TFrm_Bradesco_Unit.h"
#include "bank/TFrm_RetornoBancoDoItau_Unit.h"
#include "bank/TfrmBxTitDesc_unit.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class JanelasDeRetorno : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared by the whole process, so it starts from default values and
        // leftovers from another test cannot change a result.
        sessao() = Sessao{};
        sessao().LegendaUnidade = QStringLiteral("01 - COLEGIO MORVALINE");
        sessao().AnoLetivo = QStringLiteral("2026");
        sessao().TipoEscola = 10;
        QDir(pasta.caminho()).mkpath(QStringLiteral("retorno"));
    }
    void TearDown() override
    {
        // Reset again so that later tests do not inherit this school and year; the base teardown
        // comes last, mirroring SetUp.
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    // Inserts an open title of instalment 03 of 2026. The payment date 1890-12-31 stands for "not
    // paid"; nosso is needed only where the bank matches on CARNOSSO.
    void titulo(const QString& rgm, const QString& nosso = {})
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNOSSO, CARVALCAR, "
                               "CARVALPAG, CARDATVEN, CARDATPAG) VALUES ('01', '2026', ?, 'P', '03', ?, 850, 850, '2026-03-10', "
                               "'1890-12-31')"),
                {rgm, nosso});
    }
    // Counts settled titles: the 1950 limit lies between the 1890 placeholder and a real payment
    // date.
    int pagos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARDATPAG > '1950-01-01'")); }
    bool existe(const QString& nome) { return QFileInfo::exists(pasta.arquivo(nome)); }

    // Search with the window's own mask, move everything to the right and run.
    void buscaTudoEExecuta(QDialog& janela)
    {
        // The order matters: CHECA fills LB1, SB3 moves its items to LB2, and sbEXECUTAR works on
        // LB2.
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
    }

    GravadorDeMensagens mensagens;
};

// One run mixes a good file with an unknown number, a file from another bank, one whose new name
// is taken and one outside the mask, to show that a problem in one does not stop the others.
TEST_F(JanelasDeRetorno, ItauRunSettlesRenamesOnlyWhatCommittedAndReportsEachFailure)
{
    titulo(QStringLiteral("02345"));
    // The first number belongs to the title above: 2345 from 02345, then instalment 03 and year
    // 26. The second, 99990326, has no title and must end up as unknown.
    pasta.escreve(QStringLiteral("retorno/MEN0001.RET"), ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                                            .detalhe({QStringLiteral("23450326")})
                                                            .detalhe({QStringLiteral("99990326")})
                                                            .conteudo());
    // Same title number as in the first file, but the second bank code makes the window reject the
    // file, so it must not settle or rename it.
    pasta.escreve(QStringLiteral("retorno/MEN0002.RET"),
                  ArquivoDeRetornoDeTeste(QStringLiteral("341"), QStringLiteral("237")).detalhe({QStringLiteral("23450326")}).conteudo());
    pasta.escreve(QStringLiteral("retorno/MEN0003.RET"), ArquivoDeRetornoDeTeste(QStringLiteral("341")).conteudo());
    // Takes the name that MEN0003.RET would be given, which forces the rename to fail.
    pasta.escreve(QStringLiteral("retorno/BKP0003.RET"), "an older file of that name");
    pasta.escreve(QStringLiteral("retorno/outro.txt"), "not a return");

    TFrm_RetornoBancoDoItau_Unit janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Processando Baixa Automatica de Titulo"));
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("ed_PATH_ORIGEM"))->text(),
              QDir(pasta.caminho()).filePath(QStringLiteral("retorno/MEN*.RET")));
    janela.show();
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    auto* lb1 = janela.findChild<QListWidget*>(QStringLiteral("LB1"));
    auto* lb2 = janela.findChild<QListWidget*>(QStringLiteral("LB2"));
    // Three, not four: outro.txt does not match the MEN*.RET mask, and neither does BKP0003.RET.
    ASSERT_EQ(lb1->count(), 3);
    EXPECT_TRUE(lb1->item(0)->text().endsWith(QStringLiteral("MEN0001.RET")));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
    EXPECT_EQ(lb2->count(), 3);
    // Each move button follows its source list: with LB1 empty there is nothing more to move
    // right, while SB4 can now move items back.
    EXPECT_FALSE(janela.findChild<QPushButton*>(QStringLiteral("SB3"))->isEnabled());
    EXPECT_TRUE(janela.findChild<QPushButton*>(QStringLiteral("SB4"))->isEnabled());
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);

    EXPECT_EQ(pagos(), 1);
    // The unknown number does not hold the file back: its good line was committed, so MEN0001.RET
    // becomes BKP0001.RET.
    EXPECT_TRUE(existe(QStringLiteral("retorno/BKP0001.RET")));
    EXPECT_FALSE(existe(QStringLiteral("retorno/MEN0001.RET")));
    EXPECT_TRUE(existe(QStringLiteral("retorno/MEN0002.RET")));  // another bank: left as it was
    EXPECT_TRUE(existe(QStringLiteral("retorno/MEN0003.RET")));  // rename refused: reported
    // The refused rename must not overwrite the older file.
    EXPECT_EQ(pasta.le(QStringLiteral("retorno/BKP0003.RET")), QByteArray("an older file of that name"));
    const QStringList textos = mensagens.textos();
    // The order is fixed: problems of single files come first, in list order, and the notice about
    // unknown numbers comes once at the end, although that number was in the first file.
    ASSERT_EQ(textos.size(), 3) << textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textos[0], QStringLiteral("O arq ") + QDir::toNativeSeparators(pasta.arquivo(QStringLiteral("retorno/MEN0002.RET")))
                             + QStringLiteral(" Não é do Banco Itau"));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("não pôde ser renomeado"))) << textos[1].toStdString();
    EXPECT_EQ(textos[2], QStringLiteral("Existe nosso número desconhecido."));
    EXPECT_EQ(lb2->count(), 0);
    EXPECT_TRUE(janela.findChild<QLabel*>(QStringLiteral("pControle"))->text().isEmpty());

    // A new search lists only what is left to read.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    // MEN0001.RET no longer matches the mask after its rename, which leaves the rejected file and
    // the one that kept its name.
    EXPECT_EQ(lb1->count(), 2);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(JanelasDeRetorno, AFileWhoseSecondSettlementFailsKeepsItsNameAndNothingOfIt)
{
    titulo(QStringLiteral("00001"));
    titulo(QStringLiteral("00002"));
    // Makes the database itself refuse the second title's update, so the failure comes after the
    // first title has already been settled within the same file.
    executa(QStringLiteral("CREATE EXCEPTION E_FALHA_DE_TESTE 'falha injetada'"));
    executa(QStringLiteral("CREATE TRIGGER T_FALHA_DE_TESTE FOR XOVDCAR BEFORE UPDATE AS BEGIN "
                           "IF (NEW.CARNUMMAT = '00002') THEN EXCEPTION E_FALHA_DE_TESTE; END"));
    pasta.escreve(QStringLiteral("retorno/MEN0001.RET"), ArquivoDeRetornoDeTeste(QStringLiteral("341"))
                                                            .detalhe({QStringLiteral("00010326")})
                                                            .detalhe({QStringLiteral("00020326")})
                                                            .conteudo());
    TFrm_RetornoBancoDoItau_Unit janela;
    buscaTudoEExecuta(janela);
    // Zero, not one: a file is settled as a whole, so the failure on 00002 also undoes 00001.
    // Keeping the MEN name lets a later search find the file again.
    EXPECT_EQ(pagos(), 0);
    EXPECT_TRUE(existe(QStringLiteral("retorno/MEN0001.RET")));
    EXPECT_FALSE(existe(QStringLiteral("retorno/BKP0001.RET")));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("linha 3 (nosso número 00020326)"))) << mensagens.ultimo().toStdString();
}

TEST_F(JanelasDeRetorno, BradescoWindowReadsItsOwnFolderAndSettlesByNossoNumero)
{
    // Here the title carries its own bank number, and the file below repeats it in full; no number
    // is composed from enrolment, instalment and year.
    titulo(QStringLiteral("02345"), QStringLiteral("02345032026"));
    // The folder differs from the fixture's "retorno" only by its capital, which makes it a
    // separate folder on case-sensitive file systems.
    QDir(pasta.caminho()).mkpath(QStringLiteral("Retorno"));
    pasta.escreve(QStringLiteral("Retorno/CB150301.RET"),
                  ArquivoDeRetornoDeTeste(QStringLiteral("237")).detalhe({QStringLiteral("02345032026")}).conteudo());
    TFrm_Bradesco_Unit janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Processando Baixa Automatica de Titulo (Bradesco)"));
    buscaTudoEExecuta(janela);
    EXPECT_EQ(pagos(), 1);
    // The first three characters give way to BKP, whatever they were: CB150301 becomes BKP50301,
    // just as MEN0001 became BKP0001.
    EXPECT_TRUE(existe(QStringLiteral("Retorno/BKP50301.RET")));
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

TEST_F(JanelasDeRetorno, TheUnmatchedListShowsPendingRowsAndBaixarMarksTheChosenOne)
{
    for (const char* nosso : {"11110326", "22220326"})
        executa(QStringLiteral("INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRVALPAG, BXERRBAIXOU) "
                               "VALUES ('01', '2026', ?, 850, 'N')"),
                {QString::fromLatin1(nosso)});
    // Pending too, but from 2025; the session year is 2026, so the search must leave it out and
    // show two rows.
    executa(QStringLiteral("INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRBAIXOU) VALUES ('01', '2025', '3', 'N')"));
    TfrmBxTitDesc_unit janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relação de Títulos não Desconhecidos"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grade"));
    auto* baixar = janela.findChild<QPushButton*>(QStringLiteral("btBaixar"));
    // The window opens empty and with the button disabled; rows appear only after a search.
    EXPECT_EQ(grade->rowCount(), 0);
    EXPECT_FALSE(baixar->isEnabled());
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btPesquisar")), Qt::LeftButton);
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->columnCount(), 9);
    ASSERT_TRUE(baixar->isEnabled());

    grade->selectRow(1);
    // Prepares a "no" for the confirmation, so the click must change nothing. The second attempt
    // gets no such answer and goes through.
    mensagens.responde(ui::Resposta::Nao);
    QTest::mouseClick(baixar, Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRBAIXOU = 'S'")), 0);
    // Selected again, so the second attempt does not depend on the selection surviving the
    // refusal.
    grade->selectRow(1);
    QTest::mouseClick(baixar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Tem ceretza que deseja baixar este título?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRBAIXOU FROM XOVDBXERR WHERE BXERRNOSSO = '22220326'")).toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRBAIXOU FROM XOVDBXERR WHERE BXERRNOSSO = '11110326'")).toString(), QStringLiteral("N"));
    // The settled row leaves the pending list without a new search.
    EXPECT_EQ(grade->rowCount(), 1);

    // Switching the filter and searching again must bring back exactly the row just marked, found
    // by its number in column 2.
    janela.findChild<QRadioButton*>(QStringLiteral("rbBaixados"))->setChecked(true);
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btPesquisar")), Qt::LeftButton);
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("22220326"));
}

TEST_F(JanelasDeRetorno, TheReturnWindowsAreRegisteredByClassName)
{
    // The registry is global, so each entry the test uses is removed again to leave it clear for
    // other tests.
    registraJanelasBank();
    for (const char* classe :
         {"TFrm_RetornoBancoDoItau_Unit", "TFrm_Bradesco_Unit", "TFrm_RetornoBancoDoBrasil_Unit", "TFrm_RET_UNIBANCO_BELMOR_Unit",
          "TfrmBxTitDesc_unit"}) {
        // Created without a parent, so the unique_ptr is the sole owner and destroys the window at
        // the end of each pass.
        std::unique_ptr<QDialog> janela(FormRegistry::cria(QString::fromLatin1(classe), nullptr));
        ASSERT_TRUE(janela) << classe;
        // The object name must equal the class name it was requested by.
        EXPECT_EQ(janela->objectName(), QString::fromLatin1(classe));
        FormRegistry::remove(QString::fromLatin1(classe));
    }
    FormRegistry::remove(QStringLiteral("TFrm_HEADER_Unit_qb"));
}
