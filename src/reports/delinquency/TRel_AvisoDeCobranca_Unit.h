#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The generic collection letter: finds students with unpaid titles and
// prints a "COMUNICADO" for the chosen student (or every student found by
// due date).
class TRel_AvisoDeCobranca_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TRel_AvisoDeCobranca_Unit(QWidget* dono = nullptr);

private:
    void pesquisa();
    void imprime(bool visualizar);
    void mostraAlunos(const inadimplencia::Linhas& alunos);
    QString rgmSelecionado() const;

    inadimplencia::Contexto contexto_;
    QLineEdit* Ed_Pesq_ = nullptr;
    QCheckBox* CheckBox1_ = nullptr;
    QSpinBox* spParcela_ = nullptr;
    QComboBox* Ed_Chave_ = nullptr;
    QCheckBox* chkPorData_ = nullptr;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QTableWidget* DBGrid1_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    inadimplencia::Linhas titulos_;
    inadimplencia::Linhas alunos_;
    bool porDataNaBusca_ = false;
};
