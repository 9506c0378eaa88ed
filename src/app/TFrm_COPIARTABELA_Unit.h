#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// Appends the rows of one table (optionally filtered) to another.
class TFrm_COPIARTABELA_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_COPIARTABELA_Unit(QWidget* dono = nullptr);

    void ExecuteClick();

private:
    QLineEdit* TB1 = nullptr;
    QLineEdit* TB2 = nullptr;
    QLineEdit* CONDICAO = nullptr;
    QTableWidget* Grade1 = nullptr;
    QTableWidget* Grade2 = nullptr;
    QLabel* Status = nullptr;
};
