#pragma once
#include <QDialog>
#include <QSqlRecord>

class QButtonGroup;
class QLabel;
class QLineEdit;

// "Geração de Carnês - Individual": the booklet of the student on screen in
// the student window, for a title type and a range of parcels.
class TFrm_emssCarneIndividual_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_emssCarneIndividual_Unit(QWidget* dono = nullptr);

    Q_INVOKABLE void CarregaAluno();
    void BTNGerarCarne1Click();
    void rgTipPagClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QString tipo() const;

    QLineEdit* mkrgm = nullptr;
    QLabel* MKNOM = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QButtonGroup* rgTipPag = nullptr;
    QLineEdit* Ed_mesi = nullptr;
    QLineEdit* ed_mesf = nullptr;
    QLineEdit* ecodeve = nullptr;
    QLabel* lcodeve = nullptr;
    QString anoDoAluno_, nomeNaJanela_, rgmNaJanela_, turmaNaJanela_;
    int alunosCarregados_ = 0;
};
