#pragma once
#include "reports/lists/JanelaDeLista.h"

// Every enrolment of the year, siblings together.
class TRelIrmaos : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRelIrmaos(QWidget* dono = nullptr);

private:
    QComboBox* ano_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    listas::Linhas linhas_;
    QString anoDaBusca_;
    // The rows come from a search that answered: a refused one leaves no
    // list to print.
    bool buscou_ = false;
};
