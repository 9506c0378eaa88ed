#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/ReservaDeRgm.h"
#include "masterdata/TFrm_Cadastro_Classe_Unit.h"
#include "masterdata/TfrmCadPlanos_Unit.h"
#include "masterdata/Tfrm_val_aluno.h"
#include "support/NaEscolaDasJanelas.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// The registers of this library run on the school as its windows made it:
// two units sharing series and family codes, full-width names.
namespace {

class CadastrosNaEscola : public NaEscolaDasJanelas {
protected:
    QString nomeDe(const QString& rgm)
    {
        return valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = ? AND ALUNUMUNI = ?"),
                     {rgm, escola->unidadeDe.value(rgm)})
            .toString();
    }
};

}  // namespace

// The RGM is one numbering for every unit (the student window draws it from
// one counter and skips a number any unit holds): the reservation window,
// in either unit, must refuse a number a student of the other unit holds.
TEST_F(CadastrosNaEscola, ANumberAStudentOfTheOtherUnitHoldsIsNotReservedAgain)
{
    // F3 studies in unit 02, F1 in unit 01.
    const std::pair<const char*, const char*> casos[] = {{"01", "F3"}, {"02", "F1"}};
    for (const auto& [logada, quem] : casos) {
        SCOPED_TRACE(logada);
        sessao().UnidadeAtual = QLatin1String(logada);
        sessao().UniNome = QStringLiteral("UNIDADE");
        const QString rgm = escola->rgm.value(QLatin1String(quem));
        const int alunos = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU"));
        const int familias = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES"));
        Tfrm_val_aluno janela;
        janela.show();
        auto* caixa = janela.findChild<QLineEdit*>(QStringLiteral("ergm"));
        caixa->clear();
        QTest::keyClicks(caixa, QString::number(rgm.toInt()));
        mensagens.mostradas.clear();
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sb1")), Qt::LeftButton);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("O aluno:") + rgm + QStringLiteral(" - \n") + nomeDe(rgm)
                                                    + QStringLiteral("\n  Já está Cadastrado"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMMAT = ?"), {rgm}), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU")), alunos);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES")), familias);
    }
}

// Unit 02 opens a series of its own, and a student enrols in it: its class
// cannot be deleted while unit 02's records use it.
TEST_F(CadastrosNaEscola, AClassOfUnit02InUseThereIsNotDeleted)
{
    sessao().UnidadeAtual = QStringLiteral("02");
    {
        TFrm_Cadastro_Classe_Unit cadastro;
        cadastro.show();
        cadastro.sbNovoClick();
        const std::pair<const char*, QString> caixas[] = {{"CLACODSER", QStringLiteral("3S")},
                                                          {"CLADESSER", QStringLiteral("3ª SÉRIE JAR")},
                                                          {"CLAVALIND", QStringLiteral("1.720,00")},
                                                          {"CLANUMSEQ", QStringLiteral("3")}};
        for (const auto& [coluna, texto] : caixas)
            cadastro.findChild<QLineEdit*>(QStringLiteral("Ed_") + QLatin1String(coluna))->setText(texto);
        cadastro.SBGRAVAClick();
        ASSERT_EQ(cadastro.findChild<QStackedWidget*>(QStringLiteral("Notebook1"))->currentIndex(), 0)
            << mensagens.textos().join(QLatin1Char(' ')).toStdString();
    }
    ContextoDaSessao ctx;
    ctx.unidadeAtual = QStringLiteral("02");
    ctx.ano = escola->ano;
    ctx.anos = QStringList{escola->anoAnterior, escola->ano};
    masterdata::FichaDoAluno ficha =
        escola_das_janelas::ficha(QStringLiteral("CAIO TERCEIRA SÉRIE DA UNIDADE JARDIM"), QStringLiteral("3S"),
                                  QStringLiteral("A"), QStringLiteral("01"), QStringLiteral("N"), QString());
    ficha.dataMatricula = QStringLiteral("10/01/") + escola->ano;
    const auto gravacao =
        masterdata::gravaCadastro(ficha, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), ctx);
    ASSERT_TRUE(gravacao.gravado);

    TFrm_Cadastro_Classe_Unit cadastro;
    cadastro.show();
    auto* grade = cadastro.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    for (int i = 0; i < grade->rowCount(); ++i)
        if (grade->item(i, 0)->text() == QLatin1String("02") && grade->item(i, 1)->text() == QLatin1String("3S"))
            grade->setCurrentCell(i, 0);
    mensagens.mostradas.clear();
    mensagens.responde(ui::Resposta::Sim);
    QTest::mouseClick(cadastro.findChild<QPushButton*>(QStringLiteral("sbExcluir")), Qt::LeftButton);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto, TFrm_Cadastro_Classe_Unit::kSerieEmUso);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCLA WHERE CLANUMUNI = '02' AND CLACODSER = '3S'")), 1);
}

// The plan register of unit 02 finds F3 and stores the parcel's plan under
// unit 02; a second plan for the same parcel is refused, since the generators
// apply one plan row per parcel and could not tell which the clerk meant.
TEST_F(CadastrosNaEscola, APlanOfAUnit02StudentIsStoredOncePerParcel)
{
    sessao().UnidadeAtual = QStringLiteral("02");
    sessao().AnoLetivo = escola->ano;
    const QString rgm = escola->rgm.value(QStringLiteral("F3"));
    sessao().AlunoSelecionado = rgm;
    TfrmCadPlanos_Unit janela;
    janela.show();
    janela.CarregaAluno();
    EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lAlu"))->text(), nomeDe(rgm));
    const int ano = escola->ano.toInt();
    for (const QString& valor : {QStringLiteral("1.234,56"), QStringLiteral("1.500,00")}) {
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btIns")), Qt::LeftButton);
        janela.findChild<QComboBox*>(QStringLiteral("Ed_PLANNUMPAR"))->setCurrentText(QStringLiteral("06"));
        janela.findChild<QLineEdit*>(QStringLiteral("Ed_PLANDATVEN"))
            ->setText(QDate(ano, 6, 20).toString(QStringLiteral("dd/MM/yyyy")));
        janela.findChild<QLineEdit*>(QStringLiteral("Ed_PLANVALCAR"))->setText(valor);
        mensagens.mostradas.clear();
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btGra")), Qt::LeftButton);
    }
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto,
              TfrmCadPlanos_Unit::kFalhaGravacao + QStringLiteral("\nA parcela 06 já tem um plano."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMMAT = ? AND PLANNUMPAR = '06'"), {rgm}), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPLAN WHERE PLANNUMUNI = '02' AND PLANANOLET = ? AND "
                                   "PLANNUMMAT = ? AND PLANNUMPAR = '06' AND PLANVALCAR = 1234.56"),
                    {escola->ano, rgm}),
              1);
    EXPECT_EQ(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"))->rowCount(), 1);
}
