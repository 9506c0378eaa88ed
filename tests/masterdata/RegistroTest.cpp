/*
 * Checks that after registraJanelasMasterdata the form registry offers each of six catalogue
 * windows by class name, naming the class that is absent.
 */
#include "app/FormRegistry.h"
#include "masterdata/Registro.h"

#include <gtest/gtest.h>

TEST(RegistroDoCadastro, EveryCatalogueWindowIsRegistered)
{
    registraJanelasMasterdata();
    for (const char* classe : {"TFrm_Cadastro_Classe_Unit", "TFrm_Cadastro_Unidade_Unit", "TFrm_Cadastro_Mens_Unit",
                               "TFrm_Cadastro_Produtos_Unit", "TfrmCadPlanos_Unit", "Tfrm_val_aluno"})
        EXPECT_TRUE(FormRegistry::disponivel(QString::fromLatin1(classe))) << classe;
}
