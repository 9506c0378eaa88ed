#pragma once
#include "reports/lists/JanelaDeLista.h"

// The scholarship grant form, one page per student or for one RGM.
class QDateEdit;

class TREL_Bolsa_PELUD_UNIT : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TREL_Bolsa_PELUD_UNIT(QWidget* dono = nullptr);

private:
    void busca();
    void saida(bool visualizar);

    QLineEdit* rgm_ = nullptr;
    QDateEdit* emissao_ = nullptr;
    QDateEdit* comparecimento_ = nullptr;
    QList<QRadioButton*> tipos_;
    QCheckBox* matricial_ = nullptr;
    listas::Linhas titulos_;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QStringList niveis_;
    listas::Linhas alunos_;
};
