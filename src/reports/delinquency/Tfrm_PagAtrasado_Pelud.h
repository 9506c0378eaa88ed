#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

class QComboBox;

// The refinanced-debt instalments paid late in one month of the school year.
class Tfrm_PagAtrasado_Pelud : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_PagAtrasado_Pelud(QWidget* dono = nullptr);

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    QComboBox* cbMes_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
    QString mesDaBusca_;
};
