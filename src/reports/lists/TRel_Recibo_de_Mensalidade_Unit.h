#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "reports/lists/Recibos.h"
#include "platform/ui/EscolhasDaBusca.h"

class QButtonGroup;

// Receipt of several paid parcels of one title type, one page per student.
class TRel_Recibo_de_Mensalidade_Unit : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_Recibo_de_Mensalidade_Unit(QWidget* dono = nullptr);

private:
    void executa();
    void saida(bool visualizar);
    recibos::FiltroVariasParcelas filtro(const ui::EscolhasDaBusca& escolhas) const;

    QComboBox* ano_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QLineEdit* rgm_ = nullptr;
    QComboBox* parcelaInicial_ = nullptr;
    QComboBox* parcelaFinal_ = nullptr;
    QButtonGroup* tipos_ = nullptr;
    QComboBox* firma_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QHash<QString, QString> turmas_;
    listas::Linhas alunos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the receipts read these
};
