#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

class QCheckBox;

// The overdue list of one title kind (monthly fees, material or
// reservations) with the parcel of each title.
class Tfrm_Fone_belmoro : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_Fone_belmoro(QWidget* dono = nullptr);
    inadimplencia::FiltroDeAtrasados filtro() const;

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    QCheckBox* CBmat_ = nullptr;
    QCheckBox* CBres_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
};
