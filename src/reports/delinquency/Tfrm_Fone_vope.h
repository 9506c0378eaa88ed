#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

class QLineEdit;
class QRadioButton;

// The overdue list with three listing modes and the two rankings of the
// largest debtors (a chart of ten, a list of twenty).
class Tfrm_Fone_vope : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_Fone_vope(QWidget* dono = nullptr);
    inadimplencia::FiltroDeAtrasados filtro() const;

protected:
    bool busca() override;
    void imprime(bool visualizar) override;

private:
    bool ranking() const;

    QLineEdit* Mklim_ = nullptr;
    QRadioButton* cbgf_ = nullptr;
    QRadioButton* cblis_ = nullptr;
    QRadioButton* cbmen_ = nullptr;
    QRadioButton* cbeve_ = nullptr;
    QRadioButton* cbtd_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
};
