/*
 * Declares the dialog that gathers the options for a family billing run and keeps the widgets its
 * slot reads back.
 */
#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;
namespace masterdata { class GrupoDeOpcoes; }

// "Carnês para Família": one title per family handed to the boleto
// component (logic in CarnesPorFamilia).
class TfrmGeraCarFam : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGeraCarFam(QWidget* dono = nullptr);

    void GeraCarnesFamilia();

private:
    QComboBox* cbAnoLet_;
    QLineEdit* eCodResp_;
    masterdata::GrupoDeOpcoes* rgTipPag_;
    QComboBox* cbDiaVenc_;
    QComboBox* cbMesVenc_;
    QComboBox* cbNumPar_;
    QCheckBox* ckbRemessa_;
    QCheckBox* ckbIna_;
    QLineEdit* eIna1_;
    QLineEdit* eIna2_;
    QTableWidget* dbgCtc_;
    // Parent of the input widgets, disabled as a whole during a run.
    QWidget* painel_;
    QLabel* lAgua_;
    QProgressBar* Gauge1_;
    QLabel* registros_;
    QLabel* atual_;
    // Account keys by row of dbgCtc_; both must keep the same order.
    QList<int> chaves_;
};
