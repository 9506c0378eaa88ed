#pragma once
#include "reports/lists/JanelaDeLista.h"

// Active enrolments counted per class, period and in total.
class TRESUMO : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRESUMO(QWidget* dono = nullptr);

private:
    void saida(bool visualizar);

    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas matriculas_;
};
