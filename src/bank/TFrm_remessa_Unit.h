#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The older remittance launcher: stores the run's choices in XOVDWIN.DBF and
// starts the installation's batch file that writes the remittance.
class TFrm_remessa_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_remessa_Unit(QWidget* dono = nullptr);

    void ExecutarClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* LBLAnoLetivo = nullptr;
    QLineEdit* edvenc = nullptr;
    QLineEdit* edmes = nullptr;
    QComboBox* edtipo = nullptr;
    QLineEdit* edpar = nullptr;
    QList<QLineEdit*> observacoes_;
    QCheckBox* AGRUPAR = nullptr;
    QList<QWidget*> ordem_;
};
