#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Cancelamento da Geração de titulos": deletes the unpaid titles of one
// type and parcel (and event code) of the unit's school year.
class Tfrm_ger_cancel : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ger_cancel(QWidget* dono = nullptr);

    void excluir();

private:
    QString unidade_, ano_;
    QComboBox* cbTipo = nullptr;
    QComboBox* cbParcela = nullptr;
    QLineEdit* edEvento = nullptr;
    QLabel* status = nullptr;
};
