/*
 * Drives the window TFrm_Cadastro_Mens_Unit through its named controls and checks both what it
 * shows and what reaches the table XOVDMEN. SetUp seeds series for two units and two monthly rows
 * that differ in year and value. Each test then opens the window with abre(), and the saving tests
 * press sbNovo or sbEditar, fill the fields and press SBGRAVA, in that order. The outcome is read
 * back by SQL and from the recorded messages.
 */
#include "JanelaDeTeste.h"

#include "masterdata/TFrm_Cadastro_Mens_Unit.h"

#include <QFile>

namespace {

class Mensalidades : public JanelaDeTeste<TFrm_Cadastro_Mens_Unit> {
protected:
    void SetUp() override
    {
        JanelaDeTeste::SetUp();
        // Unit 01 is inserted against its CLANUMSEQ order, 2S (2), 1S (1), JD (0), so a list in
        // insertion order fails the test. Series 3C of unit 02 must not be offered.
        const char* series[][3] = {{"01", "2S", "2"}, {"01", "1S", "1"}, {"01", "JD", "0"}, {"02", "3C", "1"}};
        for (const auto& s : series)
            executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2]).toInt()});
        executa(QStringLiteral("INSERT INTO XOVDMEN (MENNUMUNI, MENANOLET, MENNUMSER, MENMESMEN, MENVALIND) "
                               "VALUES ('01', ?, '1S', '02', 850)"),
                {ano()});
        // Same unit, series and month as the row above but year 2001, so a grid that ignored the
        // year would show two rows.
        executa(QStringLiteral("INSERT INTO XOVDMEN (MENNUMUNI, MENANOLET, MENNUMSER, MENMESMEN, MENVALIND) "
                               "VALUES ('01', '2001', '1S', '02', 100)"));
    }
    static QStringList entradas(QComboBox* caixa)
    {
        QStringList lista;
        for (int i = 0; i < caixa->count(); ++i)
            lista << caixa->itemText(i);
        return lista;
    }
};

}  // namespace

TEST_F(Mensalidades, OffersTheUnitsSeriesInSchoolOrderAndListsTheYear)
{
    abre();
    const QStringList esperadas{QStringLiteral("JD"), QStringLiteral("1S"), QStringLiteral("2S")};
    EXPECT_EQ(entradas(controle<QComboBox>("DBCBSER")), esperadas);
    EXPECT_EQ(entradas(controle<QComboBox>("CBoxSER")), esperadas);
    EXPECT_EQ(controle<QPushButton>("sbFechar")->text(), QStringLiteral("Fechar"));
    ASSERT_EQ(grade()->rowCount(), 1);
    EXPECT_EQ(celula(2), QStringLiteral("850,00"));
    EXPECT_EQ(sessao().UnidadeMensalidades, QStringLiteral("01"));
}

TEST_F(Mensalidades, NewRowBelongsToTheWindowsUnitAndYear)
{
    abre();
    clica("sbNovo");
    EXPECT_EQ(controle<QLineEdit>("Ed_MENCODIND")->text(), QStringLiteral("R$"));
    // The login moving to another unit does not move the rows of this window.
    sessao().UnidadeAtual = QStringLiteral("02");
    escolhe("DBCBSER", QStringLiteral("2S"));
    escolhe("Ed_MENMESMEN", QStringLiteral("03"));
    digita("Ed_MENDESMES", QStringLiteral("5,5"));
    digita("Ed_MENVALIND", QStringLiteral("910,00"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // MENCODIND was not typed: the R$ comes from the new row itself. The typed 5,5 must arrive as
    // the number 5.5.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDMEN WHERE MENNUMUNI = '01' AND MENANOLET = ? AND "
                                   "MENNUMSER = '2S' AND MENMESMEN = '03' AND MENDESMES = 5.5 AND MENCODIND = 'R$' "
                                   "AND MENVALIND = 910"),
                    {ano()}),
              1);
    QFile log(QStringLiteral("TESTExov.log"));
    // Read as Latin-1 so that the accented letter compares equal. Only a part of the text is
    // looked for, as other text may surround it.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral(" Cadast. Mensalidade. Códido/Série:2S 03 R$ 910,00")));
}

TEST_F(Mensalidades, ASecondRowForTheSameSeriesAndMonthIsRefused)
{
    abre();
    clica("sbNovo");
    escolhe("DBCBSER", QStringLiteral("1S"));
    escolhe("Ed_MENMESMEN", QStringLiteral("02"));
    digita("Ed_MENVALIND", QStringLiteral("999"));
    clica("SBGRAVA");
    // ASSERT stops the test here, because the next line indexes the first message.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Já existe a mensalidade da série 1S, mês 02, do ano letivo ")
                                                + ano() + QStringLiteral(" nesta unidade; para mudá-la, edite aquela linha."));
    // Still the two seeded rows, so the refused one was not inserted.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDMEN")), 2);

    // Editing the row itself is not a second row.
    mensagens.mostradas.clear();
    clica("sbEditar");
    digita("Ed_MENVALIND", QStringLiteral("875,5"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // The year alone picks one row, since the other seeded row is of 2001.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT MENVALIND FROM XOVDMEN WHERE MENANOLET = ?"), {ano()}).toDouble(), 875.5);
}
