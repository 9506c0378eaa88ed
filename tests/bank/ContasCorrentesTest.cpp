/*
 * Checks how a bank account is saved, listed, searched and deleted, first through the functions of
 * the bank namespace and then through the window that calls on them. One account is spread over
 * three tables: XOVDCTC holds it under CTC_CHAVE, while XOVDHEAD and TRAILLER refer to it by
 * CHAVE_CTC. The tests fill a ContaCorrente, save it and read the tables back with SQL, so they
 * check what was stored and not only what was returned. Refused saves are checked the same way, by
 * counting rows that must not exist.
 */
#include "app/FormRegistry.h"
#include "bank/ContasCorrentes.h"
#include "bank/Registro.h"
#include "bank/TFrm_HEADER_Unit_qb.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using bank::ContaCorrente;

namespace {

// Gives a complete account, so a test alters just the field it is about. The bank's description
// follows the code in two ways only: 341 gives ITAU and any other code gives BRADESCO, even the
// 033 used further down.
ContaCorrente umaConta(int chave, const QString& banco, const QString& agencia, const QString& numero)
{
    ContaCorrente c;
    c.CTC_CHAVE = chave;
    c.CTC_BANCO = banco;
    c.CTC_BANDESCR = banco == QLatin1String("341") ? QStringLiteral("ITAU") : QStringLiteral("BRADESCO");
    c.CTC_AGCEDENTE = agencia;
    c.CTC_DACAGENCIA = QStringLiteral("1");
    c.CTC_CEDENTE = numero;
    c.CTC_CODCEDENTE = QStringLiteral("7");
    c.CTC_CPFCNPJ = QStringLiteral("12345678000195");
    c.CTC_REMSEQ = 15;
    c.CODREG = QStringLiteral("0");
    c.CODREM = QStringLiteral("1");
    c.LITREM = QStringLiteral("REMESSA");
    c.CODSER = QStringLiteral("01");
    c.LITSER = QStringLiteral("COBRANCA");
    c.NOMEMP = QStringLiteral("COLEGIO MORVALINE");
    c.CODBAN = banco;
    c.NOMBAN = c.CTC_BANDESCR;
    c.CARTEIRA = QStringLiteral("172");
    c.registro = QStringLiteral("9");
    return c;
}

}  // namespace

class ContasCorrentes : public BancoDeTeste {
protected:
    // GoogleTest builds a new fixture object for each test, so the messages recorded by one test
    // are not seen by the next.
    GravadorDeMensagens mensagens;
};

TEST_F(ContasCorrentes, SavingANewKeyCreatesTheThreeRowsAndSavingAgainUpdatesThem)
{
    bool ok = false;
    // With no account stored the first key is 1; the last line of this test finds 2 once key 1 is
    // taken.
    EXPECT_EQ(bank::proximaChave(&ok), 1);
    QString erro;
    ContaCorrente nova1 = umaConta(1, QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"));
    ASSERT_TRUE(bank::gravaConta(nova1, true, &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 1);
    // CODEMP is agency, agency digit, account and account code joined: 0057 + 1 + 12345 + 7 gives
    // 00571123457. The header and the trailer must hold the same text.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEMP FROM XOVDHEAD WHERE CHAVE_CTC = 1")).toString(), QStringLiteral("00571123457"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEMP FROM TRAILLER WHERE CHAVE_CTC = 1")).toString(), QStringLiteral("00571123457"));

    // The same key saved with false as second argument updates the account. The new agency and
    // number must reach the trailer too: 0058 + 1 + 54321 + 7 gives 00581543217.
    ContaCorrente outra = umaConta(1, QStringLiteral("341"), QStringLiteral("0058"), QStringLiteral("54321"));
    // An invalid QVariant stands for an empty sequence and must be stored as NULL, replacing the
    // 15 of the first save rather than leaving it or writing 0.
    outra.CTC_REMSEQ = QVariant();
    ASSERT_TRUE(bank::gravaConta(outra, false, &erro));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TRAILLER")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEMP FROM TRAILLER")).toString(), QStringLiteral("00581543217"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC")).isNull());
    EXPECT_EQ(bank::proximaChave(&ok), 2);
}

TEST_F(ContasCorrentes, TwoAccountsKeepTheirOwnTrailersAndOnlyCompleteAccountsAreListed)
{
    QString erro;
    ContaCorrente nova1 = umaConta(1, QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"));
    ContaCorrente nova2 = umaConta(2, QStringLiteral("237"), QStringLiteral("1234"), QStringLiteral("99999"));
    ASSERT_TRUE(bank::gravaConta(nova1, true, &erro));
    ASSERT_TRUE(bank::gravaConta(nova2, true, &erro));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEMP FROM TRAILLER WHERE CHAVE_CTC = 2")).toString(), QStringLiteral("12341999997"));
    // Without its trailer, account 1 is incomplete: the list must leave it out although its
    // XOVDCTC row is still there.
    executa(QStringLiteral("DELETE FROM TRAILLER WHERE CHAVE_CTC = 1"));
    bool ok = false;
    const auto contas = bank::listaContas(&ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(contas.size(), 1);
    EXPECT_EQ(contas[0].CTC_CHAVE, 2);
    EXPECT_EQ(contas[0].registro, QStringLiteral("9"));
    EXPECT_EQ(contas[0].CTC_REMSEQ.toInt(), 15);
    // The search ignores case, as "br" finds BRADESCO. It returns a position in the list, not a
    // key: 0 here, for the account whose key is 2.
    EXPECT_EQ(bank::localizaConta(contas, QStringLiteral("br")), 0);

    ASSERT_TRUE(bank::excluiConta(2, &erro));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHEAD WHERE CHAVE_CTC = 2")), 0);
    // The row left is that of account 1, which is not listed any more but must survive the
    // deletion of account 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 1);
}

TEST_F(ContasCorrentes, AFailedSaveChangesNothing)
{
    ContaCorrente c = umaConta(1, QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"));
    // CARTEIRA is a column of XOVDHEAD, yet the tables counted below are the other two: a failure
    // in one of the three rows must leave none of them behind.
    c.CARTEIRA = QStringLiteral("TOO LONG FOR THE COLUMN");
    QString erro;
    EXPECT_FALSE(bank::gravaConta(c, true, &erro));
    // The fixed text, with the database's reason below it.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao tentar gravar registro conta corrente, tente mais tarde.\n")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("não cabe no campo"))) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TRAILLER")), 0);
}

TEST_F(ContasCorrentes, ANewAccountNeverOverwritesOneAnotherWorkstationSavedMeanwhile)
{
    // Both workstations were shown key 1; the other one saved first.
    bool ok = false;
    // Asking for the next key reserves nothing, so two callers can be given the same one before
    // either saves.
    ASSERT_EQ(bank::proximaChave(&ok), 1);
    ContaCorrente daOutra = umaConta(1, QStringLiteral("237"), QStringLiteral("1234"), QStringLiteral("99999"));
    QString erro;
    ASSERT_TRUE(bank::gravaConta(daOutra, true, &erro)) << erro.toStdString();

    ContaCorrente minha = umaConta(1, QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"));
    ASSERT_TRUE(bank::gravaConta(minha, true, &erro)) << erro.toStdString();
    // The save moves on to the next free key and writes it back into the caller's object. Code
    // that goes on using the account after a save must take the key from there, not from the
    // earlier proximaChave.
    EXPECT_EQ(minha.CTC_CHAVE, 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_BANCO FROM XOVDCTC WHERE CTC_CHAVE = 1")).toString(), QStringLiteral("237"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODEMP FROM XOVDHEAD WHERE CHAVE_CTC = 1")).toString(),
              QStringLiteral("12341999997"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_BANCO FROM XOVDCTC WHERE CTC_CHAVE = 2")).toString(), QStringLiteral("341"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TRAILLER")), 2);
}

// The CPF or CNPJ is stored as digits only; anything else is refused and
// nothing is saved.
TEST_F(ContasCorrentes, TheCpfOrCnpjIsStoredAsDigits)
{
    // The cases are a CNPJ of 14 digits and a CPF of 11, both typed with punctuation, an empty
    // box, which is accepted, a letter among the digits, and 15 digits, one too many.
    const struct {
        const char* digitado;
        const char* guardado;  // nullptr: refused
    } casos[] = {{"12.345.678/0001-95", "12345678000195"}, {"123.456.789-09", "12345678909"}, {"", ""},
                 {"12A45678000195", nullptr}, {"123456789012345", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Each case saves key 1 as new. A row left by the case before would push it to key 2 and
        // make the unfiltered SELECT below ambiguous.
        executa(QStringLiteral("DELETE FROM XOVDHEAD"));
        executa(QStringLiteral("DELETE FROM TRAILLER"));
        executa(QStringLiteral("DELETE FROM XOVDCTC"));
        ContaCorrente nova = umaConta(1, QStringLiteral("033"), QStringLiteral("0057"), QStringLiteral("12345"));
        nova.CTC_CPFCNPJ = QString::fromLatin1(c.digitado);
        QString erro;
        EXPECT_EQ(bank::gravaConta(nova, true, &erro), c.guardado != nullptr) << erro.toStdString();
        // An empty QString equals a null one, so the empty case passes whether the column holds ''
        // or NULL.
        if (c.guardado)
            EXPECT_EQ(valor(QStringLiteral("SELECT CTC_CPFCNPJ FROM XOVDCTC")).toString(), QString::fromLatin1(c.guardado));
        else {
            EXPECT_TRUE(erro.contains(QStringLiteral("\"Cnpj\""))) << erro.toStdString();
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 0);
        }
    }
}

TEST_F(ContasCorrentes, TheWindowAddsAnAccountThroughItsBoxes)
{
    TFrm_HEADER_Unit_qb janela;
    janela.show();
    janela.activateWindow();
    // Keyboard focus exists only in the active window, and the hasFocus check near the end of this
    // test depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btNovo")), Qt::LeftButton);
    EXPECT_EQ(janela.caixa(QStringLiteral("CTC_chave"))->text(), QStringLiteral("1"));
    const QList<std::pair<const char*, const char*>> valores{
        {"CTC_BANCO", "341"}, {"CTC_BANDESCR", "ITAU"}, {"CTC_AGCEDENTE", "0057"}, {"CTC_DACAGENCIA", "1"},
        {"CTC_CEDENTE", "12345"}, {"CTC_CODCEDENTE", "7"}, {"CTC_REMSEQ", "abc"}, {"codreg", "0"}, {"CARTEIRA", "172"},
        {"registro", "9"}};
    // Keystrokes go in at the cursor, so this relies on the boxes being empty after btNovo.
    // CTC_REMSEQ gets "abc" on purpose, to be refused by the first save.
    for (const auto& [nome, texto] : valores)
        QTest::keyClicks(janela.caixa(QString::fromLatin1(nome)), QString::fromLatin1(texto));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btGravar")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Conta/Rem deve ser um número inteiro."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 0);

    // setText replaces the "abc", where more keystrokes would add to it. The other boxes are left
    // alone: the refused save must have kept what was typed in them.
    janela.caixa(QStringLiteral("CTC_REMSEQ"))->setText(QStringLiteral("15"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btGravar")), Qt::LeftButton);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 1")).toInt(), 15);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARTEIRA FROM XOVDHEAD WHERE CHAVE_CTC = 1")).toString(), QStringLiteral("172"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grade"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_TRUE(grade->isVisible());

    // Edit the listed account: Down moves to the next box.
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btEditar")), Qt::LeftButton);
    // The leading zeros show that the agency is handled as text; as a number it would come back as
    // 57.
    EXPECT_EQ(janela.caixa(QStringLiteral("CTC_AGCEDENTE"))->text(), QStringLiteral("0057"));
    janela.caixa(QStringLiteral("CTC_BANCO"))->setFocus();
    QTest::keyClick(janela.caixa(QStringLiteral("CTC_BANCO")), Qt::Key_Down);
    EXPECT_TRUE(janela.caixa(QStringLiteral("CTC_BANDESCR"))->hasFocus());

    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// The header's names go into fixed columns of every remittance: a longer
// one is refused where it is typed, naming the width, and nothing is saved;
// one of the full width is saved as typed.
TEST_F(ContasCorrentes, AHeaderTextLongerThanItsColumnsIsRefusedWhereItIsTyped)
{
    const struct {
        const char* caixa;
        const char* rotulo;
        int largura;
    } casos[] = {{"nomemp", "Nome Empresa", 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        executa(QStringLiteral("DELETE FROM XOVDHEAD"));
        executa(QStringLiteral("DELETE FROM TRAILLER"));
        executa(QStringLiteral("DELETE FROM XOVDCTC"));
        TFrm_HEADER_Unit_qb janela;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btNovo")), Qt::LeftButton);
        for (const auto& [nome, texto] : {std::pair{"CTC_BANCO", "341"}, {"CTC_AGCEDENTE", "0057"}, {"CTC_CEDENTE", "12345"},
                                          {"CTC_CODCEDENTE", "7"}, {"codreg", "0"}, {"CARTEIRA", "172"}, {"registro", "9"}})
            janela.caixa(QString::fromLatin1(nome))->setText(QString::fromLatin1(texto));
        // For a width of 30 this is "COLEGIO SAO JOAO BATISTA DE MO" plus X, 31 characters. The
        // base text has 37, so a case for a wider column needs a longer one, or the result would
        // not pass the limit.
        const QString longo = QStringLiteral("COLEGIO SAO JOAO BATISTA DE MORVALINE").left(c.largura) + QStringLiteral("X");
        janela.caixa(QString::fromLatin1(c.caixa))->setText(longo);
        // Cleared just before the click, so that the count of one below covers this save alone.
        mensagens.mostradas.clear();
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btGravar")), Qt::LeftButton);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O campo \"%1\" tem %2 caracteres e o arquivo de remessa só tem lugar "
                                                     "para %3: abrevie-o antes de gravar.")
                                          .arg(QString::fromUtf8(c.rotulo))
                                          .arg(c.largura + 1)
                                          .arg(c.largura));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCTC")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHEAD")), 0);

        // Dropping the X leaves exactly 30 characters, the longest name accepted, and the same
        // window must save it after the refusal.
        janela.caixa(QString::fromLatin1(c.caixa))->setText(longo.left(c.largura));
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btGravar")), Qt::LeftButton);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHEAD")), 1);
    }
}

TEST_F(ContasCorrentes, TheWindowsAreRegisteredByClassName)
{
    registraJanelasBank();
    ASSERT_TRUE(FormRegistry::disponivel(QStringLiteral("TFrm_HEADER_Unit_qb")));
    // Created without a parent, the dialog has no Qt owner, so the unique_ptr deletes it.
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TFrm_HEADER_Unit_qb"), nullptr));
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro HEADER_qb"));
    // The registry is reached through static calls and outlives the test, so the entry is taken
    // out again.
    FormRegistry::remove(QStringLiteral("TFrm_HEADER_Unit_qb"));
}
