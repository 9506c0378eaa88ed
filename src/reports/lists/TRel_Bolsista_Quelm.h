#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "platform/ui/EscolhasDaBusca.h"

// Students of the ticked enrolment types with gross, discount and net fee.
class TRel_Bolsista_Quelm : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_Bolsista_Quelm(QWidget* dono = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void executa();
    void saida(bool visualizar);
    void filtroMudou();

    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QList<QCheckBox*> tipos_;
    QPushButton* executar_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas alunos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the printout reads these
};
