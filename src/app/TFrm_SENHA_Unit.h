#pragma once
#include "app/Usuarios.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

// "ADMINISTRAÇÃO DE SENHAS": the users of every unit with their rights.
// Users are neither added nor removed here. The password box starts empty:
// left empty it keeps the stored password, filled it sets a new one.
class TFrm_SENHA_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_SENHA_Unit(QWidget* dono = nullptr);

    void CarregaUsuario();
    void btnAlterarClick();

private:
    void carregaLista(int linha);
    int linhaAtual() const;

    QList<Usuario> usuarios_;
    QTabWidget* PageControl1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* Ed_USUNUMUNI = nullptr;
    QLineEdit* Ed_USUSENHA = nullptr;
    QLineEdit* Ed_USUDESUSU = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* btnAlterar = nullptr;
};
