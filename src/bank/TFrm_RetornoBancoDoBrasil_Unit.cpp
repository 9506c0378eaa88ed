/*
 * Sets up the shared return window for Banco do Brasil files; reading and settling are left to
 * JanelaDeRetorno.
 */
#include "bank/TFrm_RetornoBancoDoBrasil_Unit.h"

TFrm_RetornoBancoDoBrasil_Unit::TFrm_RetornoBancoDoBrasil_Unit(QWidget* dono)
    : JanelaDeRetorno(cnab::BancoDoRetorno::BancoDoBrasil, QStringLiteral("Processando Baixa Automatica de Titulo"),
                      QStringLiteral("Banco do Brasil"), dono)
{
    setObjectName(QStringLiteral("TFrm_RetornoBancoDoBrasil_Unit"));
}
