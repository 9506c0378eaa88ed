#pragma once
#include "reports/lists/JanelaDeLista.h"

// Labels of the pedagogical responsibles, three across on text pages.
class Tetiq_res_ped : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tetiq_res_ped(QWidget* dono = nullptr);

private:
    void saida(bool visualizar);

    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
};
