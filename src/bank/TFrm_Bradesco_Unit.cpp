/*
 * Opens the shared return-file window set up for Bradesco; reading and settling belong to its base
 * class.
 */
#include "bank/TFrm_Bradesco_Unit.h"

TFrm_Bradesco_Unit::TFrm_Bradesco_Unit(QWidget* dono)
    : JanelaDeRetorno(cnab::BancoDoRetorno::Bradesco, QStringLiteral("Processando Baixa Automatica de Titulo (Bradesco)"),
                      QStringLiteral("Bradesco"), dono)
{
    setObjectName(QStringLiteral("TFrm_Bradesco_Unit"));
}
