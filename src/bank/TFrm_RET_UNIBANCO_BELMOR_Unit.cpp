/*
 * Offers two readings of a return file, Unibanco and Real, both run for the account picked in a
 * combo box. The base window receives the readings as callbacks, and a shared string carries the
 * picked key from the combo box to them. The string has to exist before the base is constructed,
 * hence the two constructors.
 */
#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"

#include "bank/RetornoUnibancoReal.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace {

JanelaDeRetorno::Modelo modelo(const std::shared_ptr<QString>& conta)
{
    using bank::BancoUnibancoReal;
    JanelaDeRetorno::Modelo m;
    m.titulo = QStringLiteral("Processando Baixa Automatica de Titulo");
    m.mascara = bank::mascaraPadraoUnibancoReal();
    m.prefixoDoProcessado = QStringLiteral("BK");
    m.buscaEsvaziaAsListas = false;
    // Each callback holds its own shared_ptr copy and reads the string only when run, so it uses
    // the account picked at that moment.
    m.leituras = {
        {QStringLiteral("Executar"), QStringLiteral("sbEXECUTAR"), {},
         [conta](const QString& caminho, const ContextoDaSessao& contexto) {
             return bank::processaArquivoUnibancoReal(caminho, BancoUnibancoReal::Unibanco, contexto, *conta);
         }},
        {QStringLiteral("Executar (REAL)"), QStringLiteral("SpeedButton2"), QStringLiteral("Gera a remessa."),
         [conta](const QString& caminho, const ContextoDaSessao& contexto) {
             return bank::processaArquivoUnibancoReal(caminho, BancoUnibancoReal::Real, contexto, *conta);
         }},
    };
    return m;
}

}  // namespace

TFrm_RET_UNIBANCO_BELMOR_Unit::TFrm_RET_UNIBANCO_BELMOR_Unit(QWidget* dono)
    : TFrm_RET_UNIBANCO_BELMOR_Unit(std::make_shared<QString>(), dono)
{
}

// The base is initialised before conta_, so modelo copies the pointer before it is moved from.
TFrm_RET_UNIBANCO_BELMOR_Unit::TFrm_RET_UNIBANCO_BELMOR_Unit(std::shared_ptr<QString> conta, QWidget* dono)
    : JanelaDeRetorno(modelo(conta), dono), conta_(std::move(conta))
{
    setObjectName(QStringLiteral("TFrm_RET_UNIBANCO_BELMOR_Unit"));
    contas_ = new QComboBox(this);
    contas_->setObjectName(QStringLiteral("cbCONTA"));
    for (const auto& [texto, chave] : bank::contasDoRetornoUnibancoReal())
        contas_->addItem(texto, chave);
    const auto escolhe = [this] { *conta_ = contas_->currentData().toString(); };
    // Connected after the list is filled, so the first account is stored by the direct call below.
    connect(contas_, &QComboBox::currentIndexChanged, this, escolhe);
    escolhe();
    if (auto* coluna = qobject_cast<QBoxLayout*>(layout())) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Conta"), this));
        linha->addWidget(contas_, 1);
        coluna->insertLayout(0, linha);
    }
}
