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
