#pragma once
#include "reports/lists/Etiquetas.h"
#include "reports/lists/JanelaDeLista.h"

class QButtonGroup;

// One mailing label per family of the year, in one to three columns.
class Tetiq_res : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tetiq_res(QWidget* dono = nullptr);

private:
    void busca();
    void saida(bool visualizar);

    QComboBox* ano_ = nullptr;
    QButtonGroup* colunas_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QList<etiquetas::Etiqueta> etiquetas_;
    int colunasDaBusca_ = 3;
};
