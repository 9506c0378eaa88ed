#pragma once
#include "reports/lists/Etiquetas.h"
#include "reports/lists/JanelaDeLista.h"

// Labels of the pedagogical responsibles, three across on text pages.
class Tetiq_res_ped : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tetiq_res_ped(QWidget* dono = nullptr);

private:
    void busca();
    void saida(bool visualizar);

    std::optional<etiquetas::EtiquetasPedagogicas> etiquetas_;  // of the last search

    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
};
