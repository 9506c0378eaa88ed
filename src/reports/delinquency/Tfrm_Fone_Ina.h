#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

class QCheckBox;
class QLabel;

// The overdue list with the families' phones, its ";" export and the
// responsibles' address labels.
class Tfrm_Fone_Ina : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_Fone_Ina(QWidget* dono = nullptr);

    // The filter of a search with the boxes' values.
    inadimplencia::FiltroDeAtrasados filtro(const QDate& hoje) const;

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    QCheckBox* CBarq_ = nullptr;
    QCheckBox* cbet1_ = nullptr;
    QLabel* llin_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
};
