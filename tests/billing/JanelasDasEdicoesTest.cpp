/*
 * Drives the edition-specific booklet generators as a clerk would: each dialog is created by class
 * name through FormRegistry, its widgets are found by object name, and the results are read from
 * XOVDCAR and from the recorded messages. SetUp registers the windows, which has to come before a
 * dialog is created. The parameterized test runs one good and one refused generation per edition.
 * The plain tests fix one edition each and check what happens when focus leaves a box and when the
 * type changes.
 */
#include <ostream>
#include "EscolaDasEdicoes.h"

#include "app/FormRegistry.h"
#include "billing/Registro.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One edition's case. The class name is both the registry key and the test name suffix, so it must
// be unique and hold letters, digits and underscores only, as gtest demands. The title is UTF-8
// because of its accents.
struct Gerador {
    const char* classe;
    const char* titulo;
    const char* tipo;
    int titulosEsperados;
};
// Printed as its name, so the test names stay short and stable.
void PrintTo(const Gerador& caso, std::ostream* os) { *os << caso.classe; }

class JanelaPorEdicao : public EscolaDasEdicoes, public ::testing::WithParamInterface<Gerador> {
protected:
    void SetUp() override
    {
        // gtest calls only the most derived SetUp, so the base one has to be called by hand.
        EscolaDasEdicoes::SetUp();
        registraJanelasBilling();
    }
    template <typename T>
    T* filho(QWidget& janela, const char* nome)
    {
        // A missing name or a wrong widget type both give null. The failure is recorded with the
        // name, and the null is still returned to the caller.
        T* w = janela.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
};

// A clerk opens the edition's generator from its menu item, types year,
// month, parcel, type and day and presses "&Gerar Carnes".
TEST_P(JanelaPorEdicao, AClerkGeneratesTheMonthsBooklets)
{
    const Gerador& g = GetParam();
    ASSERT_TRUE(FormRegistry::disponivel(QLatin1String(g.classe)));
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QLatin1String(g.classe), nullptr));
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QString::fromUtf8(g.titulo));
    filho<QComboBox>(*janela, "EdAnoLetivo")->setEditText(QStringLiteral("2026"));
    filho<QComboBox>(*janela, "mkmes")->setEditText(QStringLiteral("05"));
    filho<QComboBox>(*janela, "ed_CARNUMPAR")->setEditText(QStringLiteral("05"));
    filho<QComboBox>(*janela, "mktipo")->setEditText(QLatin1String(g.tipo));
    // Month 05 has 31 days, so day 31 forms a real date.
    filho<QComboBox>(*janela, "mkdia")->setEditText(QStringLiteral("31"));
    QTest::mouseClick(filho<QPushButton>(*janela, "sbGERARCARNE"), Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '05'")), g.titulosEsperados)
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("PROCESSO CONCLUÍDO!"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(filho<QLabel>(*janela, "pStatus")->text(), QString());

    // A month that is no month is refused before anything is written.
    filho<QComboBox>(*janela, "mkmes")->setEditText(QStringLiteral("xx"));
    QTest::mouseClick(filho<QPushButton>(*janela, "sbGERARCARNE"), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro: Mês fora da faixa."));
    // Counted without the parcel filter, so a row written under another parcel would show too: the
    // Brix case must still have 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), g.titulosEsperados);
}

INSTANTIATE_TEST_SUITE_P(
    Edicoes, JanelaPorEdicao,
    ::testing::Values(Gerador{"TFrm_GerarCarneTovaneBB_Unit", "GERAÇÃO DE CARNÊS - AUTOMÁTICO - BANCO DO BRASIL S/A", "P", 1},
                      Gerador{"TFrm_GerarCarnepeluditau_Unit", "GERAÇÃO DE CARNÊS - AUTOMÁTICO - itau S/A", "A", 1},
                      Gerador{"TFrm_GerarCarnebrix_Unit", "GERAÇÃO DE CARNÊS - AUTOMÁTICO", "M", 2},
                      Gerador{"TFrm_GerarCarnequelm_Unit", "GERAÇÃO DE CARNÊS - AUTOMÁTICO", "E", 2},
                      Gerador{"TFrm_GerarCarneBelmoro_Unit", "GERAÇÃO DE CARNÊS - AUTOMÁTICO", "P", 1}),
    [](const ::testing::TestParamInfo<Gerador>& i) { return std::string(i.param.classe); });

// Gives the TEST_F tests a suite of their own with the same SetUp and filho. They have no
// parameter, so GetParam must not be called in them.
class JanelaDasEdicoes : public JanelaPorEdicao {};

TEST_F(JanelaDasEdicoes, LeavingABoxChecksItAndEnterMovesOn)
{
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TFrm_GerarCarneTovaneBB_Unit"), nullptr));
    janela->show();
    // Focus events reach an active window only; without this wait the checks made on leaving a box
    // would not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    auto* mes = filho<QComboBox>(*janela, "mkmes");
    auto* tipo = filho<QComboBox>(*janela, "mktipo");
    auto* dia = filho<QComboBox>(*janela, "mkdia");
    auto* rgm = filho<QLineEdit>(*janela, "ED_RGM");
    mes->setFocus();
    mes->setEditText(QStringLiteral("13"));
    QTest::keyClick(mes, Qt::Key_Return);  // Enter goes to the type box
    // 13 is outside 1 to 12: the box falls back to 01 and takes the focus back from the type box.
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro: Mês fora da faixa."));
    EXPECT_EQ(mes->currentText(), QStringLiteral("01"));
    EXPECT_EQ(QApplication::focusWidget(), mes);

    tipo->setFocus();
    tipo->setEditText(QStringLiteral("A"));
    QTest::keyClick(tipo, Qt::Key_Return);  // Enter goes to the day box
    EXPECT_EQ(QApplication::focusWidget(), dia);
    QTest::keyClick(dia, Qt::Key_Down);     // leaving the day box checks the type
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro: Tipo de matrícula inválido."));
    EXPECT_EQ(tipo->currentText(), QStringLiteral("P"));

    rgm->setFocus();
    rgm->setText(QStringLiteral("123"));
    dia->setFocus();
    // Leaving the box pads the RGM with zeros to five digits: 123 becomes 00123.
    EXPECT_EQ(rgm->text(), QStringLiteral("00123"));
}

TEST_F(JanelaDasEdicoes, BrixEventsHideMonthAndDay)
{
    std::unique_ptr<QDialog> janela(FormRegistry::cria(QStringLiteral("TFrm_GerarCarnebrix_Unit"), nullptr));
    auto* tipo = filho<QComboBox>(*janela, "mktipo");
    tipo->setCurrentText(QStringLiteral("E"));
    // The dialog is not shown here, so isVisible would be false for every child; isVisibleTo tells
    // whether the box itself was hidden.
    EXPECT_FALSE(filho<QComboBox>(*janela, "mkmes")->isVisibleTo(janela.get()));
    EXPECT_FALSE(filho<QComboBox>(*janela, "mkdia")->isVisibleTo(janela.get()));
    tipo->setCurrentText(QStringLiteral("M"));
    EXPECT_TRUE(filho<QComboBox>(*janela, "mkdia")->isVisibleTo(janela.get()));
    EXPECT_GE(filho<QComboBox>(*janela, "ed_CARNUMPAR")->findText(QStringLiteral("91")), 0);
}

}  // namespace
