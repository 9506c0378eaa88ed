#pragma once
#include "app/JanelaCatalogo.h"

class QComboBox;

// "Cadastro de Mensalidade": the monthly fee of each series and month
// (XOVDMEN) of the unit and school year captured when the window opens.
class TFrm_Cadastro_Mens_Unit : public JanelaCatalogo {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Mens_Unit(QWidget* dono = nullptr);

    QString unidade() const { return unidade_; }
    QString ano() const { return ano_; }

protected:
    void aoNovo(QVariantMap& linha) override;
    bool preparaGravacao(QVariantMap& valores) override;
    void aposGravar(const QVariantMap& valores) override;

private:
    QString texto(const char* caixa) const;

    QString unidade_;
    QString ano_;
    QComboBox* CBoxSER = nullptr;
    QComboBox* DBCBSER = nullptr;
};
