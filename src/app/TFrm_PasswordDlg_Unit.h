#pragma once
#include <QDialog>

class QLineEdit;

// The maintenance access code, asked before every maintenance utility opens.
// Sets sessao().SenhaLiberada when the code typed is right.
class TFrm_PasswordDlg_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_PasswordDlg_Unit(QWidget* dono = nullptr);

    void btnConfirmarClick();
    void btnCancelarClick();

private:
    QLineEdit* Password = nullptr;
};

// The code, a setting whose default is the installation's code.
QString codigoDeManutencao();
