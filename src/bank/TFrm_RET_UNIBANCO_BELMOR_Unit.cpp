#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"

#include "bank/RetornoUnibancoReal.h"

namespace {

JanelaDeRetorno::Modelo modelo()
{
    using bank::BancoUnibancoReal;
    JanelaDeRetorno::Modelo m;
    m.titulo = QStringLiteral("Processando Baixa Automatica de Titulo");
    m.mascara = bank::mascaraPadraoUnibancoReal();
    m.prefixoDoProcessado = QStringLiteral("BK");
    m.buscaEsvaziaAsListas = false;
    m.leituras = {
        {QStringLiteral("Executar"), QStringLiteral("sbEXECUTAR"), {},
         [](const QString& caminho, const ContextoDaSessao& contexto) {
             return bank::processaArquivoUnibancoReal(caminho, BancoUnibancoReal::Unibanco, contexto);
         }},
        {QStringLiteral("Executar (REAL)"), QStringLiteral("SpeedButton2"), QStringLiteral("Gera a remessa."),
         [](const QString& caminho, const ContextoDaSessao& contexto) {
             return bank::processaArquivoUnibancoReal(caminho, BancoUnibancoReal::Real, contexto);
         }},
    };
    return m;
}

}  // namespace

TFrm_RET_UNIBANCO_BELMOR_Unit::TFrm_RET_UNIBANCO_BELMOR_Unit(QWidget* dono) : JanelaDeRetorno(modelo(), dono)
{
    setObjectName(QStringLiteral("TFrm_RET_UNIBANCO_BELMOR_Unit"));
}
