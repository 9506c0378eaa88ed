#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

// The overdue list with the family's address, on 132-column pages.
class Tfrm_END_Ina2 : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_END_Ina2(QWidget* dono = nullptr);
    inadimplencia::FiltroDeAtrasados filtro(const QDate& hoje) const;

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    std::optional<inadimplencia::Linhas> linhas_;
};
