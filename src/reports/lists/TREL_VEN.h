#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "reports/lists/ListaDeClasse.h"

// Students with a due day of their own or a special enrolment type.
class TREL_VEN : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TREL_VEN(QWidget* dono = nullptr);

private:
    void busca();
    void saida(bool visualizar);

    QComboBox* ano_ = nullptr;
    QList<QCheckBox*> tipos_;
    QCheckBox* porParcelas_ = nullptr;
    QLineEdit* parcelas_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas linhas_;
};
