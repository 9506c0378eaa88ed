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

// The code is the setting CODIGO_MANUTENCAO; there is none until a school
// sets it, and then no code is accepted.
QString codigoDeManutencao();
// The typed text, in any case, against the code (in constant time).
bool codigoDeManutencaoConfere(const QString& digitado);
// Tells the user how to set the code.
QString comoDefinirOCodigoDeManutencao();
// Shows the access dialog (made through the registry) and answers
// sessao().SenhaLiberada; while no code is set it says how to set one and
// asks nothing.
bool pedeCodigoDeManutencao(QWidget* dono);
