/*
 * Edits table RESTIP2, keyed by RE2CODI, through the shared constants window: the column list
 * drives the boxes, and the rows are loaded once these are built.
 */
#include "bank/TFrm_Tipo2_BancoDoBrasil_Unit.h"

namespace {
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"RE2CODI", 2},
        {"RE2FON1", 1},
        {"RE2FON2", 1},
        {"RE2FON3", 1},
        {"RE2FON4", 1},
        {"RE2INS1", 60},
        {"RE2INS2", 60},
        {"RE2INS3", 60},
        {"RE2INS4", 60},
        {"RE2ESPA", 4}};
}

TFrm_Tipo2_BancoDoBrasil_Unit::TFrm_Tipo2_BancoDoBrasil_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro de Tipo - 2 - Banco do Brasil"), "RESTIP2", "RE2CODI",
                         QStringLiteral("SELECT * FROM RESTIP2"), kColunas, true, dono)
{
    setObjectName(QStringLiteral("TFrm_Tipo2_BancoDoBrasil_Unit"));
    // The 10 matches the ten entries of kColunas.
    montaCaixas(kColunas, 10);
    carregaLinhas();
}
