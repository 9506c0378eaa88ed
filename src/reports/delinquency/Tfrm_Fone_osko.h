#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

class QRadioButton;

// The overdue list with corrected values, family by family or date by date.
class Tfrm_Fone_osko : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_Fone_osko(QWidget* dono = nullptr);
    inadimplencia::FiltroDeAtrasados filtro() const;

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    QRadioButton* rbTodos_ = nullptr;
    QRadioButton* rbMensalidade_ = nullptr;
    QRadioButton* rbMatricula_ = nullptr;
    QRadioButton* rbEventos_ = nullptr;
    QRadioButton* rbResponsavel_ = nullptr;
    QRadioButton* rbVencimento_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
};
