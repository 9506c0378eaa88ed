#pragma once
#include "reports/lists/JanelaDeLista.h"

// The students whose family has two or more children enrolled in the year.
class Tlista_IRMAO : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tlista_IRMAO(QWidget* dono = nullptr);

private:
    void saida(bool visualizar);

    QComboBox* ano_ = nullptr;
};
