#include "app/Sessao.h"
#include "masterdata/ReservaDeRgm.h"
#include "masterdata/Tfrm_val_aluno.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The registers of this library run on the school as its windows made it:
// two units sharing series and family codes, full-width names.
namespace {

class CadastrosNaEscola : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        QString erro;
        escola = escola_das_janelas::criaEscola(&erro);
        ASSERT_TRUE(escola) << erro.toStdString();
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }
    QString nomeDe(const QString& rgm)
    {
        return valor(QStringLiteral("SELECT ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = ? AND ALUNUMUNI = ?"),
                     {rgm, escola->unidadeDe.value(rgm)})
            .toString();
    }

    GravadorDeMensagens mensagens;
    std::optional<escola_das_janelas::Escola> escola;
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
