#include "app/TFrm_PasswordDlg_Unit.h"

#include "app/Sessao.h"
#include "db/Configuracao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString codigoDeManutencao() { return db::configuracao(QStringLiteral("CODIGO_MANUTENCAO"), QStringLiteral("QOVR")); }

TFrm_PasswordDlg_Unit::TFrm_PasswordDlg_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Senha de Acesso: QUIRAN"));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Digite sua senha "), this));
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    coluna->addWidget(Password);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    confirmar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    coluna->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &TFrm_PasswordDlg_Unit::btnConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &TFrm_PasswordDlg_Unit::btnCancelarClick);
}

void TFrm_PasswordDlg_Unit::btnConfirmarClick()
{
    sessao().SenhaLiberada = Password->text().toUpper() == codigoDeManutencao();
    accept();
}

void TFrm_PasswordDlg_Unit::btnCancelarClick()
{
    sessao().SenhaLiberada = false;
    reject();
}
