#pragma once
#include "reports/lists/Irmaos.h"
#include "reports/lists/JanelaDeLista.h"
#include "platform/ui/EscolhasDaBusca.h"

// The families of the year on text pages, with every enrolled child.
class TREL_mx_irmao : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TREL_mx_irmao(QWidget* dono = nullptr);

private:
    void busca();
    void saida(bool visualizar);
    irmaos::OpcoesDoRelatorio opcoes(const ui::EscolhasDaBusca& escolhas) const;

    std::optional<irmaos::RelacaoDeIrmaos> relacao_;  // of the last search
    ui::EscolhasDaBusca escolhas_;                    // the boxes as that search read them: the print reads these

    QRadioButton* porResponsavel_ = nullptr;
    QRadioButton* porSerie_ = nullptr;
    QCheckBox* irmaos_ = nullptr;
    QCheckBox* totais_ = nullptr;
    QCheckBox* valor_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
};
