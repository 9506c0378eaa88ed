#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;

// "61 - Matrícula Automática": enrols the unit's students of the selected
// school year into the next one.
class TFrm_AutoMtric_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_AutoMtric_Unit(QWidget* dono = nullptr);
    ~TFrm_AutoMtric_Unit() override;

    void TransfereAlunos();

private:
    QLabel* lblAnoAtual = nullptr;
    QLabel* lblProximoAno = nullptr;
    QPushButton* btnTransferir = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};
