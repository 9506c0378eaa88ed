#pragma once
#include "reports/lists/JanelaDeLista.h"

// The students of the year who had no enrolment the year before.
class TLISTA_alu_novos : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TLISTA_alu_novos(QWidget* dono = nullptr);

private:
    void busca();
    void imprime();

    QPushButton* imprimir_ = nullptr;
    listas::Linhas novos_;
};
