#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "platform/ui/EscolhasDaBusca.h"

// Students with a discount by series and class, with a summary per percentage.
class TRel_ListaDeBolsista_Unit : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_ListaDeBolsista_Unit(QWidget* dono = nullptr);

private:
    void executa();
    void saida(bool visualizar);

    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QList<QCheckBox*> tipos_;
    QCheckBox* matricial_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas linhas_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the outputs read these
};
