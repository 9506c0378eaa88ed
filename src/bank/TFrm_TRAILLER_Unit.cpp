/*
 * Edits rows of TRAILLER keyed by AGEN through the shared constants window, which builds its boxes
 * from kColunas and then loads the rows.
 */
#include "bank/TFrm_TRAILLER_Unit.h"

namespace {
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"CODI", 1},
        {"BAN1", 25},
        {"AGEN", 11},
        {"BAN2", 200},
        {"BAN3", 134},
        {"NURE", 6},
        {"TOTI", 17},
        {"NUSE", 6}};
}

// The filter leaves out rows of the same table without an AGEN.
TFrm_TRAILLER_Unit::TFrm_TRAILLER_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro TRAILLER"), "TRAILLER", "AGEN",
                         QStringLiteral("SELECT CODI, BAN1, AGEN, BAN2, BAN3, NURE, TOTI, NUSE FROM TRAILLER WHERE AGEN IS NOT NULL"), kColunas, false, dono)
{
    setObjectName(QStringLiteral("TFrm_TRAILLER_Unit"));
    montaCaixas(kColunas, 8);
    carregaLinhas();
}
