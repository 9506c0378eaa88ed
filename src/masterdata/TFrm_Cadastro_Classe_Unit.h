#pragma once
#include "app/JanelaCatalogo.h"

class QComboBox;
class QLineEdit;

// "Cadastro de Classes": the series of every unit (XOVDCLA) with their fee
// values and accounting accounts; a series that students use cannot go.
class TFrm_Cadastro_Classe_Unit : public JanelaCatalogo {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Classe_Unit(QWidget* dono = nullptr);

    static const QString kSerieEmUso;

protected:
    bool podeExcluir(const QSqlRecord& linha) override;
    void aposGravar(const QVariantMap& valores) override;

private:
    QLineEdit* caixa(const char* coluna) const;

    QComboBox* CBoxSER = nullptr;
};
