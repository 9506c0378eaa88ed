/*
 * Sets up the shared return window for Itaú files, leaving the work itself to JanelaDeRetorno.
 */
#include "bank/TFrm_RetornoBancoDoItau_Unit.h"

TFrm_RetornoBancoDoItau_Unit::TFrm_RetornoBancoDoItau_Unit(QWidget* dono)
    : JanelaDeRetorno(cnab::BancoDoRetorno::Itau, QStringLiteral("Processando Baixa Automatica de Titulo"),
                      QStringLiteral("Banco Itau"), dono)
{
    setObjectName(QStringLiteral("TFrm_RetornoBancoDoItau_Unit"));
}
