#pragma once
#include "reports/delinquency/Tfrm_Ina_pelud.h"

class QRadioButton;

// The Quibrolandia copy of the class-history overdue list, for the titles
// handed to one bank.
class Tfrm_Ina_qb : public Tfrm_Ina_pelud {
    Q_OBJECT
public:
    explicit Tfrm_Ina_qb(QWidget* dono = nullptr);

protected:
    QString codigoDoBanco() const override;
    QString nomeDoBanco(const QString& codigo) const override;

private:
    QRadioButton* itau_ = nullptr;
    QRadioButton* bradesco_ = nullptr;
};
