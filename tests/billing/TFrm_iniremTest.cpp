/*
 * Types a new remittance counter into the window as a user would, presses the button, and checks
 * the last message and the CTC_REMSEQ left in XOVDCTC. SetUp stores two accounts, with counters 7
 * and 3; digitaEGrava types and saves, and contador reads the stored number back. The last test
 * creates the window through the registry instead of directly.
 */
#include "app/FormRegistry.h"
#include "billing/ContasDeRemessa.h"
#include "billing/Registro.h"
#include "billing/TFrm_inirem.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class ContadorDeRemessa : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_REMSEQ) VALUES (1, '341', 7)"));
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_REMSEQ) VALUES (2, '237', 3)"));
    }
    int contador(int chave)
    {
        return valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = ?"), {chave}).toInt();
    }
    void digitaEGrava(TFrm_inirem& janela, const QString& texto)
    {
        // keyClicks adds to what the box already holds, so the box is emptied first.
        auto* caixa = janela.findChild<QLineEdit*>(QStringLiteral("ectc"));
        caixa->clear();
        QTest::keyClicks(caixa, texto);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    }
    GravadorDeMensagens mensagens;
};

TEST_F(ContadorDeRemessa, SetsTheCounterOfTheChosenAccount)
{
    TFrm_inirem janela;
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grade"));
    ASSERT_EQ(grade->rowCount(), 2);

    // No row has been chosen yet, so even a good number is refused.
    digitaEGrava(janela, QStringLiteral("15"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Selecione a conta na lista."));

    // Row 1 holds account 2; account 1 must keep its 7.
    grade->selectRow(1);
    digitaEGrava(janela, QStringLiteral("15"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Gravado"));
    EXPECT_EQ(contador(2), 15);
    EXPECT_EQ(contador(1), 7);
    EXPECT_EQ(grade->item(1, 4)->text(), QStringLiteral("15"));
    // The counter is the last number used, so 15 stored gives 16 next.
    EXPECT_EQ(billing::tomaNumeroDeRemessa(2), 16);  // the next Bradesco file
}

TEST_F(ContadorDeRemessa, EmptyBoxOrLettersLeaveTheCounterAndSaySo)
{
    TFrm_inirem janela;
    janela.findChild<QTableWidget*>(QStringLiteral("grade"))->selectRow(0);
    digitaEGrava(janela, QString());
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Contador não pode ser vazio"));
    // A digit followed by a letter is refused whole, not read as 1.
    digitaEGrava(janela, QStringLiteral("1A"));
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Contador inválido: digite um número inteiro."));
    EXPECT_EQ(contador(1), 7);
    EXPECT_EQ(mensagens.mostradas.size(), 2);
}

TEST_F(ContadorDeRemessa, TheWindowIsRegisteredByClassName)
{
    registraJanelasBilling();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TFrm_inirem"), nullptr));
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Restauração do nosso numero"));
    FormRegistry::remove(QStringLiteral("TFrm_inirem"));
}
