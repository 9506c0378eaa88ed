/*
 * Describes the XOVDCAP table to the shared constants window. One column list feeds both the base
 * constructor and the boxes, so a column added there reaches both; the rows are loaded last.
 */
#include "bank/TFrm_ContaConvenio_Unit.h"

namespace {
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"CAPNUMUNI", 2},
        {"CAPCODCE", 9},
        {"CAPPREAG", 5},
        {"CAPCONVE", 6},
        {"CAPCARTE", 2},
        {"CAPDIRET", 8},
        {"CAPDRIVE", 1}};
}

TFrm_ContaConvenio_Unit::TFrm_ContaConvenio_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro de Conta / Convênio"), "XOVDCAP", "CAPCODCE",
                         QStringLiteral("SELECT * FROM XOVDCAP"), kColunas, true, dono)
{
    setObjectName(QStringLiteral("TFrm_ContaConvenio_Unit"));
    montaCaixas(kColunas, 7);
    carregaLinhas();
}
