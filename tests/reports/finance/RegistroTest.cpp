#include "EscolaDoFinanceiro.h"
#include "app/FormRegistry.h"
#include "reports/finance/Registro.h"

#include <QDialog>
#include <memory>

class RegistroDasListas : public EscolaDoFinanceiro {};

TEST_F(RegistroDasListas, EachListOpensByItsClassName)
{
    registraJanelasReportsFinance();
    abrePrincipal();
    for (const char* classe : {"TRel_Vencimento_Quelm", "TFRM_Rel_Fechamento_Quelm", "Tlista_map_fina", "Tlista_map_fina2",
                               "TFRM_MapaFina", "TREL_VEN2", "Trel_fina_resumo", "Trel_fina_resumo_res", "TfrmCarBanco"}) {
        const QString nome = QString::fromLatin1(classe);
        ASSERT_TRUE(FormRegistry::disponivel(nome)) << classe;
        std::unique_ptr<QDialog> janela(FormRegistry::cria(nome, nullptr));
        ASSERT_TRUE(janela) << classe;
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

// The main window holding two years, the current one not the first: every
// window fills its boxes from it while it is made, before all its widgets
// exist, and must open.
TEST_F(RegistroDasListas, EveryWindowOpensOnTheSecondYearOfTheMainWindow)
{
    registraJanelasReportsFinance();
    abrePrincipal();
    const int atual = QDate::currentDate().year();
    principal->CBANO()->clear();
    principal->CBANO()->addItem(QString::number(atual - 1));
    principal->CBANO()->addItem(QString::number(atual));
    principal->CBANO()->setCurrentIndex(1);
    sessao().principal = principal.get();
    for (const QString& classe : FormRegistry::janelasRegistradas()) {
        SCOPED_TRACE(classe.toStdString());
        std::unique_ptr<QDialog> janela(FormRegistry::cria(classe, nullptr));
        EXPECT_TRUE(janela);
    }
    sessao().principal = nullptr;
}
