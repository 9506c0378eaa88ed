#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "reports/lists/ListaDeClasse.h"
#include "platform/ui/EscolhasDaBusca.h"

// Financial class list: one class a page with fee or fee after discount.
class Tlista_classe_fina : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tlista_classe_fina(QWidget* dono = nullptr);

private:
    void escolheEscopo();
    void busca();
    void visualiza();
    listaDeClasse::Opcoes opcoes(const ui::EscolhasDaBusca& escolhas) const;

    QRadioButton* geral_ = nullptr;
    QRadioButton* serieR_ = nullptr;
    QRadioButton* turmaR_ = nullptr;
    QComboBox* ano_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QRadioButton* receitas_ = nullptr;
    QRadioButton* descontos_ = nullptr;
    QCheckBox* semValor_ = nullptr;
    QCheckBox* rg_ = nullptr;
    QCheckBox* transferidos_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    listas::Linhas alunos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the preview reads these
    QSizeF papel_;
};
