#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;

// The student search of the batch generator: finds the students of the
// logged unit enrolled in the main window's year by RGM or by name and
// writes the chosen RGM into the box it was given.
class TFrm_PesqAluno_Unit : public QDialog {
    Q_OBJECT
public:
    TFrm_PesqAluno_Unit(QLineEdit* destino, QWidget* dono = nullptr);

    void Pesquisa();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void confirma();
    void cancela();

    QLineEdit* destino_;
    QLineEdit* EdLocalizar_;
    QCheckBox* CheckBox1_;
    QTableWidget* DBGrid1_;
};
