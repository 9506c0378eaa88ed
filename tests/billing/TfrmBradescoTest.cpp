/*
 * Works the generation window through its widgets, found by object name, and checks the titles
 * stored, the messages shown and the remittance file on disk. SetUp opens a session in unit "01"
 * on top of the school data of EscolaDeTeste, and gera presses the button that starts a run. The
 * first test runs the same parcel three times, so its steps depend on the file and titles left by
 * the earlier ones. The last test checks the menu entries against the registered window classes.
 */
#include "EscolaDeTeste.h"
#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/Sessao.h"
#include "billing/Registro.h"
#include "billing/TfrmBradesco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The form driven as a clerk does, on the current year (no main window).
class JanelaDeGeracao : public EscolaDeTeste {
protected:
    void SetUp() override
    {
        // The year is set before the base SetUp, so that it is already there for anything that
        // call does with it; the session is filled after it, so the unit "01" chosen here is the
        // one that stands.
        ano_ = QString::number(QDate::currentDate().year());
        EscolaDeTeste::SetUp();
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
    }
    void TearDown() override
    {
        // sessao() hands out shared state, so the unit is cleared before the next test.
        sessao() = Sessao{};
        EscolaDeTeste::TearDown();
    }
    template <typename T>
    T* filho(QWidget& janela, const char* nome)
    {
        return janela.findChild<T*>(QString::fromLatin1(nome));
    }
    void gera(TfrmBradesco& janela) { QTest::mouseClick(filho<QPushButton>(janela, "btGerar"), Qt::LeftButton); }
};

TEST_F(JanelaDeGeracao, AClerkGeneratesAParcelForASeries)
{
    TfrmBradesco janela;
    auto* caminho = filho<QLineEdit>(janela, "eCmh");
    EXPECT_TRUE(caminho->text().endsWith(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".rem")));
    auto* contas = filho<QTableWidget>(janela, "dbgHeader");
    ASSERT_EQ(contas->rowCount(), 2);
    EXPECT_EQ(contas->item(0, 0)->text(), QStringLiteral("BANCO ITAU SA"));
    EXPECT_EQ(contas->currentRow(), 0);
    // The window is never shown, so isVisible would be false for any child; isVisibleTo tells
    // whether this box would appear with the window.
    EXPECT_FALSE(filho<QComboBox>(janela, "cbparfim")->isVisibleTo(&janela));

    // The series goes into the suggested file name, just before the extension.
    filho<QComboBox>(janela, "cbSer")->setCurrentText(QStringLiteral("1S"));
    EXPECT_TRUE(caminho->text().endsWith(QStringLiteral("1S.rem"))) << caminho->text().toStdString();
    // April has 30 days: the run lowers the typed 31 and writes 30 back into the box.
    filho<QComboBox>(janela, "cbDia")->setEditText(QStringLiteral("31"));
    filho<QComboBox>(janela, "cbMes")->setCurrentText(QStringLiteral("04"));
    filho<QComboBox>(janela, "cbParcela")->setCurrentText(QStringLiteral("04"));
    gera(janela);
    EXPECT_EQ(filho<QComboBox>(janela, "cbDia")->currentText(), QStringLiteral("30"));
    EXPECT_EQ(titulos(), 3);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Processo concluído com sucesso.")));
    EXPECT_TRUE(QFile::exists(caminho->text()));
    EXPECT_TRUE(filho<QPushButton>(janela, "btGerar")->isEnabled());

    // Again, into the same file: asked before the run's unit of work begins
    // (no transaction waits on the answer); "No" keeps the file and writes nothing.
    QFile feito(caminho->text());
    ASSERT_TRUE(feito.open(QIODevice::ReadOnly));
    // The bytes are kept to show that the refused run leaves the file as it was.
    const QByteArray primeiro = feito.readAll();
    feito.close();
    mensagens.mostradas.clear();
    mensagens.responde(ui::Resposta::Nao);
    gera(janela);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?"));
    EXPECT_FALSE(mensagens.mostradas.first().comTransacaoAberta);
    ASSERT_TRUE(feito.open(QIODevice::ReadOnly));
    EXPECT_EQ(feito.readAll(), primeiro);
    feito.close();
    EXPECT_TRUE(filho<QPushButton>(janela, "btGerar")->isEnabled());

    // "Yes": the run goes on, nothing duplicated.
    mensagens.mostradas.clear();
    // No reply is set this time and the run goes on over the file. The titles stay at 3 because
    // parcel 04 already exists for these students, which the closing message reports.
    gera(janela);
    EXPECT_EQ(mensagens.mostradas.first().texto, QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?"));
    EXPECT_FALSE(mensagens.mostradas.first().comTransacaoAberta);
    EXPECT_EQ(titulos(), 3);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("JA EXISTEM RGMS GERADOS NA PARCELA 04")));
}

TEST_F(JanelaDeGeracao, RefusedBoxesAndAnUntickedFile)
{
    TfrmBradesco janela;
    filho<QComboBox>(janela, "cbParcela")->setCurrentText(QStringLiteral("99"));
    gera(janela);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Parcela inválida para mensalidade."));
    EXPECT_EQ(titulos(), 0);

    // Parcel 99 stays in its box: refused for a monthly fee, it is accepted once the type is
    // enrolment.
    filho<QComboBox>(janela, "cbTipPag")->setCurrentText(QStringLiteral("Matrícula"));
    filho<QLineEdit>(janela, "eRGM")->setText(QStringLiteral("13"));
    // Without the tick the title is still stored, but no file is written. The typed 13 becomes
    // 00013, the form in which CARNUMMAT holds it.
    filho<QCheckBox>(janela, "ckbRem")->setChecked(false);
    gera(janela);
    EXPECT_EQ(filho<QLineEdit>(janela, "eRGM")->text(), QStringLiteral("00013"));
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00013' AND CARTIPPAG = 'M' AND CARNUMPAR = '99' AND CARVALCAR = 320")), 1);
    EXPECT_FALSE(QFile::exists(filho<QLineEdit>(janela, "eCmh")->text()));
}

TEST_F(JanelaDeGeracao, TheWindowIsRegisteredByClassName)
{
    registraJanelasBilling();
    QStringList itens;
    for (const ItemDeMenu& item : itensDeMenu())
        if (item.alvo == QLatin1String("TfrmBradesco") || item.alvo == QLatin1String("TFrm_recup_carnosso")) {
            EXPECT_TRUE(FormRegistry::disponivel(item.alvo));
            itens << item.texto;
        }
    // Five menu entries lead to these two classes, so the count is of entries and not of windows.
    EXPECT_EQ(itens.size(), 5) << itens.join(QLatin1Char('|')).toStdString();
    for (const char* classe : {"TfrmBradesco", "TFrm_recup_carnosso"}) {
        std::unique_ptr<QDialog> janela(FormRegistry::cria(QString::fromLatin1(classe), nullptr));
        ASSERT_TRUE(janela) << classe;
        FormRegistry::remove(QString::fromLatin1(classe));
    }
}
