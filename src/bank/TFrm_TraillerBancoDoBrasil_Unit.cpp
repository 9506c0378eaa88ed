/*
 * Edits the TRAILLER rows that have a TRLCODI, their key here, through the shared constants
 * window; boxes are built before rows are loaded.
 */
#include "bank/TFrm_TraillerBancoDoBrasil_Unit.h"

namespace {
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"TRLCODI", 2},
        {"TRLQTDE", 15},
        {"TRLESPA", 233}};
}

TFrm_TraillerBancoDoBrasil_Unit::TFrm_TraillerBancoDoBrasil_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro TRAILLER - Banco do Brasil"), "TRAILLER", "TRLCODI",
                         QStringLiteral("SELECT TRLCODI, TRLQTDE, TRLESPA FROM TRAILLER WHERE TRLCODI IS NOT NULL"), kColunas, true, dono)
{
    setObjectName(QStringLiteral("TFrm_TraillerBancoDoBrasil_Unit"));
    // The 3 matches the entries of kColunas.
    montaCaixas(kColunas, 3);
    carregaLinhas();
}
