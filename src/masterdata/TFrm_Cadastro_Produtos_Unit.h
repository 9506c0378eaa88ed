#pragma once
#include "app/JanelaCatalogo.h"
#include "masterdata/Catalogos.h"

#include <memory>

class QComboBox;
class QLineEdit;
class Tqr_rel_Produtos;

// "Cadastro de Produtos/Uniformes": the products of the unit (XOVDPROD) and
// their printed list. A new product takes the next code of the unit when it
// is saved, unless the user typed another code.
class TFrm_Cadastro_Produtos_Unit : public JanelaCatalogo {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Produtos_Unit(QWidget* dono = nullptr);
    ~TFrm_Cadastro_Produtos_Unit() override;

    void sbNovoClick() override;
    void sbEditarClick() override;
    void SBGRAVAClick() override;
    // "Relação de produtos": the list of the unit's products, in name order.
    void SpeedButton1Click();

protected:
    bool insereLinha(QVariantMap& valores) override;
    bool leCampos(QVariantMap& valores) override;

private:
    QString unidade_;
    masterdata::NumeracaoDeCodigo numeracao_;
    QString proposto_;
    QComboBox* CBoxSER = nullptr;
    QLineEdit* editCodigo = nullptr;
    QLineEdit* nome_ = nullptr;
    std::unique_ptr<Tqr_rel_Produtos> relatorio_;
};
