#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The login window: unit and password; three refused attempts close it.
class Tfrm_senha : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_senha(QWidget* dono = nullptr);

    int tentativas() const { return TentativasLogin; }
    bool confirmado() const { return LoginConfirmado; }
    QString unidade() const;

    void FBt1Click();

private:
    QLineEdit* eUni = nullptr;
    QLineEdit* edsenha = nullptr;
    QPushButton* FBt1 = nullptr;
    int TentativasLogin = 0;
    bool LoginConfirmado = false;
};
