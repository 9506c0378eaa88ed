#include "app/Sessao.h"
#include "billing/SegundaVia.h"
#include "db/NossoNumero.h"
#include "platform/boleto/Conta.h"
#include "billing/Tfrm_via2.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/report/Captura.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A Banco do Brasil account (agreement 123456) in the settings; student
// 00001 with a discounted monthly fee and an event title in parcel 09, and a
// student of unit 02 with the same RGM whose title must not pair with hers.
class SegundaViaTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        for (const auto& [chave, valor] : {std::pair{"BOLETO_2VIA_BANCO", "001"}, {"BOLETO_2VIA_AGENCIA", "1234"},
                                           {"BOLETO_2VIA_CONTA", "00012345"}, {"BOLETO_2VIA_CODIGO_CEDENTE", "123456"},
                                           {"BOLETO_2VIA_CARTEIRA", "18"}})
            qputenv((QByteArray("MORVALINE_") + chave).constData(), valor);
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('01', '1S', 400, 1)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLANUMSEQ) VALUES ('02', '1S', 500, 1)"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUMAERES) "
                               "VALUES ('01', '00001', 'ANA SOUZA', '00010', 'M')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA) "
                               "VALUES ('01', '2026', '00001', '1S', 'A', '01')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMMAE, RESDESEND, RESDESCID, RESDESUFE) "
                               "VALUES ('01', '00010', 'MARIA SOUZA', 'RUA UM, 1', 'SAO PAULO', 'SP')"));
        titulo(QStringLiteral("P"), 360, QStringLiteral("12345600041"), QStringLiteral("7"));
        titulo(QStringLiteral("E"), 50, QStringLiteral("12345600042"), QStringLiteral("5"));
    }
    void TearDown() override
    {
        for (const char* chave : {"BOLETO_2VIA_BANCO", "BOLETO_2VIA_AGENCIA", "BOLETO_2VIA_CONTA", "BOLETO_2VIA_CODIGO_CEDENTE",
                                  "BOLETO_2VIA_CARTEIRA"})
            qunsetenv((QByteArray("MORVALINE_") + chave).constData());
        BancoDeTeste::TearDown();
    }
    void titulo(const QString& tipo, double valor, const QString& nosso, const QString& digito)
    {
        // Numbered as the Banco do Brasil remittance stamps its titles.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, CARDATVEN, "
                               "CARNOSSO, CARDIGITO, CARNUMBAN) VALUES ('01', '2026', '00001', ?, '09', ?, '2026-09-10', ?, ?, '001')"),
                {tipo, valor, nosso, digito});
    }
};

// The clerk types the year and RGM 1 and clicks the search.
void buscaOAlunoDoRgm1(Tfrm_via2& janela)
{
    filho<QLineEdit>(&janela, QStringLiteral("editANO"))->setText(QStringLiteral("2026"));
    filho<QLineEdit>(&janela, QStringLiteral("editRGM"))->setText(QStringLiteral("1"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
}

}  // namespace

TEST_F(SegundaViaTest, PrintsOneSlipPerTitleOfTheStudentsParcel)
{
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    Tfrm_via2 janela;
    buscaOAlunoDoRgm1(janela);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    auto* imprimir = filho<QPushButton>(&janela, QStringLiteral("PRINT1"));
    ASSERT_FALSE(imprimir->isHidden());
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1) << mensagens.ultimo().toStdString();
    EXPECT_EQ(captura.ultimo().acao, relatorio::CapturaDeRelatorios::Acao::Imprimir);
    const relatorio::PaginaDoDocumento& p = captura.ultimo().documento.paginas.at(0);
    const auto valores = p.doElemento(QStringLiteral("valor"));
    ASSERT_EQ(valores.size(), 2);
    // The event (type "E" first) prints its own value; the monthly fee the
    // class's full fee with the discount as an instruction.
    EXPECT_EQ(valores[0].texto, QStringLiteral("50,00"));
    EXPECT_EQ(valores[1].texto, QStringLiteral("400,00"));
    EXPECT_EQ(p.doElemento(QStringLiteral("nossoNumero"))[1].texto, QStringLiteral("12345600041-7"));
    EXPECT_EQ(p.doElemento(QStringLiteral("pagador"))[0].texto, QStringLiteral("MARIA SOUZA"));
    // Banco do Brasil free field: nosso número, agency, account, portfolio;
    // field 1 "001912345": 5x2=10->1, 4, 3x2=6, 2, 1x2=2, 9, 1x2=2, 0, 0 = 26 -> 4.
    EXPECT_EQ(p.doElemento(QStringLiteral("linhaDigitavel"))[1].texto.left(11), QStringLiteral("00191.23454"));
    const QStringList textos = p.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Conceder desconto até vencimento de R$40,00")));
    EXPECT_EQ(filho<QPlainTextEdit>(&janela, QStringLiteral("Memo1"))->toPlainText(), QStringLiteral("ALUNO: ANA SOUZA\nConceder desconto até vencimento de R$40,00"));

    // A second print without a new search prints nothing.
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_EQ(captura.registros.size(), 1);
}

// A monthly title above the class fee (the student's own fee, a plan) is
// billed at its own amount, with no discount line.
TEST_F(SegundaViaTest, MonthlyTitleAboveTheClassFeeIsBilledAtItsOwnAmount)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = 450 WHERE CARTIPPAG = 'P'"));
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    Tfrm_via2 janela;
    buscaOAlunoDoRgm1(janela);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT1")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1) << mensagens.ultimo().toStdString();
    const relatorio::PaginaDoDocumento& p = captura.ultimo().documento.paginas.at(0);
    const auto valores = p.doElemento(QStringLiteral("valor"));
    ASSERT_EQ(valores.size(), 2);
    EXPECT_EQ(valores[1].texto, QStringLiteral("450,00"));
    for (const QString& texto : p.textos())
        EXPECT_FALSE(texto.contains(QStringLiteral("desconto"))) << texto.toStdString();
    EXPECT_EQ(filho<QPlainTextEdit>(&janela, QStringLiteral("Memo1"))->toPlainText(), QStringLiteral("ALUNO: ANA SOUZA"));
}

TEST_F(SegundaViaTest, SearchWithoutTitlesOrCriteriaSaysSo)
{
    GravadorDeMensagens mensagens;
    Tfrm_via2 janela;
    filho<QLineEdit>(&janela, QStringLiteral("editANO"))->setText(QStringLiteral("2026"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Informe o RGM ou a série e a turma."));
    filho<QLineEdit>(&janela, QStringLiteral("editRGM"))->setText(QStringLiteral("7"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Não foi encontrado registro do aluno no financeiro!"));
    EXPECT_FALSE(filho<QPushButton>(&janela, QStringLiteral("PRINT1"))->isHidden());
}

// Titles without a nosso número take the next numbers of the account's stored
// range, stored on each title in the same unit of work, so the bank's return
// settles them; without an account with a range the print is refused.
TEST_F(SegundaViaTest, TitlesWithoutNossoNumeroAreNumberedFromTheAccountAndKeepTheirNumber)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = NULL, CARDIGITO = NULL"));
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    const auto imprime = [&] {
        Tfrm_via2 janela;
        filho<QLineEdit>(&janela, QStringLiteral("editANO"))->setText(QStringLiteral("2026"));
        filho<QLineEdit>(&janela, QStringLiteral("editRGM"))->setText(QStringLiteral("1"));
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
        QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT1")), Qt::LeftButton);
    };

    imprime();
    EXPECT_TRUE(captura.registros.isEmpty());
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("não tem nosso número"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")), 0);

    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (7, '001', '1234', '00012345', '123456', '1', '99999', '41')"));
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", "7");
    mensagens.mostradas.clear();
    imprime();
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");
    ASSERT_EQ(captura.registros.size(), 1) << mensagens.ultimo().toStdString();
    const auto numeros = captura.ultimo().documento.paginas.at(0).doElemento(QStringLiteral("nossoNumero"));
    ASSERT_EQ(numeros.size(), 2);
    EXPECT_NE(numeros[0].texto, numeros[1].texto);
    // Each title keeps the number its slip carries.
    for (const auto& [tipo, impresso] : {std::pair{"E", numeros[0].texto}, {"P", numeros[1].texto}}) {
        SCOPED_TRACE(tipo);
        const QString nosso = valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARTIPPAG = ?"), {QString::fromLatin1(tipo)}).toString();
        const QString digito = valor(QStringLiteral("SELECT CARDIGITO FROM XOVDCAR WHERE CARTIPPAG = ?"), {QString::fromLatin1(tipo)}).toString();
        EXPECT_TRUE(nosso.startsWith(QStringLiteral("123456"))) << nosso.toStdString();
        EXPECT_EQ(nosso + QLatin1Char('-') + digito, impresso);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_PROXNOSSONUM FROM XOVDCTC WHERE CTC_CHAVE = 7")).toString().trimmed(), "43");
}

namespace {

// The clerk searches RGM 1 and prints: the numbers printed, or none.
QStringList imprimeORgm1(relatorio::CapturaDeRelatorios& captura)
{
    const qsizetype antes = captura.registros.size();
    Tfrm_via2 janela;
    buscaOAlunoDoRgm1(janela);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINT1")), Qt::LeftButton);
    QStringList numeros;
    if (captura.registros.size() > antes)
        for (const auto& e : captura.ultimo().documento.paginas.at(0).doElemento(QStringLiteral("nossoNumero")))
            numeros << e.texto;
    return numeros;
}

}  // namespace

// The individual generation writes a title with nosso número "0": it has
// none yet. Its second copy takes the account's next number and the title
// keeps it, so a reprint carries the same number and the bank's return
// finds the title.
TEST_F(SegundaViaTest, ATitleWrittenWithZeroTakesItsNumberOnceAndKeepsIt)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = '0', CARDIGITO = NULL WHERE CARTIPPAG = 'P'"));
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (7, '001', '1234', '00012345', '123456', '1', '99999', '61')"));
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", "7");
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    const QStringList primeira = imprimeORgm1(captura);
    const QStringList segunda = imprimeORgm1(captura);
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");
    ASSERT_EQ(primeira.size(), 2) << mensagens.ultimo().toStdString();
    EXPECT_EQ(segunda, primeira);
    EXPECT_TRUE(primeira[1].startsWith(QStringLiteral("12345600061"))) << primeira[1].toStdString();
    const QString nosso = valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toString();
    EXPECT_EQ(nosso, QStringLiteral("12345600061"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNUMBAN FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toString(), QStringLiteral("001"));
}

// The clerk searched the student, and his title was paid at the counter
// of another workstation before he printed: the second copy does not give
// the paid title a number (it would go to the bank as if open), tells the
// clerk to search again and leaves the title as the payment left it.
TEST_F(SegundaViaTest, ATitlePaidSinceTheSearchIsNotNumbered)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = NULL, CARDIGITO = NULL"));
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (7, '001', '1234', '00012345', '123456', '1', '99999', '41')"));
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", "7");
    const auto titulos = billing::titulosDaSegundaVia(QStringLiteral("2026"), QStringLiteral("00001"), {}, {}, QStringLiteral("09"));
    ASSERT_TRUE(titulos);
    ASSERT_EQ(titulos->size(), 2);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2026-09-09', CARVALPAG = 360 WHERE CARTIPPAG = 'P'"));
    QString erro;
    auto contaDaVia = billing::contaDaSegundaVia(&erro);
    ASSERT_TRUE(contaDaVia) << erro.toStdString();
    QStringList memo;
    EXPECT_FALSE(billing::preparaSegundaVia(*contaDaVia, *titulos, QDate(2026, 9, 9), &memo, &erro));
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");
    EXPECT_TRUE(erro.contains(QStringLiteral("mudou desde a busca"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATPAG FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toDate(), QDate(2026, 9, 9));
}

// A title another bank numbered (the Itaú remittance sent it with its own
// number) is charged by that bank: its second copy is not printed through
// the Banco do Brasil account, which would print the Itaú number as a
// Banco do Brasil slip. Nothing is printed and the title stays as it was.
TEST_F(SegundaViaTest, ATitleAnotherBankNumberedIsNotPrintedThroughThisAccount)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '00001099', CARDIGITO = '3' WHERE CARTIPPAG = 'P'"));
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    EXPECT_TRUE(imprimeORgm1(captura).isEmpty());
    EXPECT_TRUE(captura.registros.isEmpty());
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM 00001, tipo P, parcela 09: já tem o nosso número 00001099 do banco 341")))
        << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toString(), QStringLiteral("00001099"));
}

// "Excluir Histórico" deletes the student's record of the year; his open
// titles stay and are still charged: their second copies are still found
// and printed, with their own values.
TEST_F(SegundaViaTest, TheTitlesOfADeletedYearRecordAreStillPrinted)
{
    GravadorDeMensagens mensagens;
    mensagens.responde(ui::Resposta::Sim);
    masterdata::FichaDoAluno ficha;
    ficha.rgm = QStringLiteral("00001");
    ASSERT_TRUE(masterdata::excluiHistorico(QStringLiteral("01"), QStringLiteral("2026"), ficha, true));
    relatorio::CapturaDeRelatorios captura;
    EXPECT_EQ(imprimeORgm1(captura), (QStringList{"12345600042-5", "12345600041-7"})) << mensagens.ultimo().toStdString();
}

namespace {

// The school's Itaú account was changed: the slips of its old account
// (agency 0057, account 12345, wallet 109) took their numbers from that
// agreement's counter; the second copies now print through the new one
// (account 54321).
class SegundaViaDepoisDaTrocaDeConta : public SegundaViaTest {
protected:
    void SetUp() override
    {
        SegundaViaTest::SetUp();
        for (const auto& [chave, valor] : {std::pair{"BOLETO_2VIA_BANCO", "341"}, {"BOLETO_2VIA_AGENCIA", "0057"},
                                           {"BOLETO_2VIA_CONTA", "54321"}, {"BOLETO_2VIA_CODIGO_CEDENTE", "8"},
                                           {"BOLETO_2VIA_CARTEIRA", "109"}})
            qputenv((QByteArray("MORVALINE_") + chave).constData(), valor);
        QString erro;
        const auto antiga = db::tomaNossosNumeros(db::convenio(QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"),
                                                               QStringLiteral("109")),
                                                  1, 1, 0, &erro);
        ASSERT_TRUE(antiga.has_value()) << erro.toStdString();
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341', CARNOSSO = '00000001', CARDIGITO = '6' WHERE CARTIPPAG = 'P'"));
        executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARTIPPAG = 'E'"));
    }
};

}  // namespace

// A slip of the old account, numbered before titles kept their agreement:
// its number is the old agreement's, and under the new account's bar code
// the bank would pay nobody's. It is not printed, and it is named.
TEST_F(SegundaViaDepoisDaTrocaDeConta, ASlipOfTheOldAccountIsNotPrintedUnderTheNewOne)
{
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    EXPECT_TRUE(imprimeORgm1(captura).isEmpty());
    EXPECT_TRUE(captura.registros.isEmpty());
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM 00001, tipo P, parcela 09: já tem o nosso número 00000001 do "
                                                           "banco 341, de um convênio que o título não guardou")))
        << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toString(), QStringLiteral("00000001"));
}

// A title the new account numbers keeps that account's agreement: printed
// again, it comes out with the same number.
TEST_F(SegundaViaDepoisDaTrocaDeConta, ATitleTheNewAccountNumberedIsPrintedAgainWithItsNumber)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = NULL, CARNOSSO = NULL, CARDIGITO = NULL"));
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                           "CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM) "
                           "VALUES (7, '341', '0057', '54321', '8', '1', '99999999', '1')"));
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", "7");
    GravadorDeMensagens mensagens;
    relatorio::CapturaDeRelatorios captura;
    const QStringList primeira = imprimeORgm1(captura);
    const QStringList segunda = imprimeORgm1(captura);
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");
    ASSERT_EQ(primeira.size(), 1) << mensagens.ultimo().toStdString();
    EXPECT_EQ(segunda, primeira) << mensagens.ultimo().toStdString();
}
