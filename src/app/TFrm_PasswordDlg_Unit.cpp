/*
 * Guards the maintenance utilities with an access code taken from the settings.
 * pedeCodigoDeManutencao runs the dialog modally, and the answer travels through
 * sessao().SenhaLiberada rather than through the dialog's result. A wrong code also closes the
 * dialog with accept(), so callers must look at the flag.
 */
#include "app/TFrm_PasswordDlg_Unit.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "db/Configuracao.h"
#include "db/Senhas.h"
#include "platform/ui/Mensagens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString codigoDeManutencao() { return db::configuracao(QStringLiteral("CODIGO_MANUTENCAO")).trimmed(); }

QString comoDefinirOCodigoDeManutencao()
{
    return QStringLiteral("O código de acesso dos utilitários de manutenção ainda não foi definido.\n"
                          "Defina-o na linha CODIGO_MANUTENCAO=... do arquivo morvaline.conf da pasta do programa "
                          "(ou na variável de ambiente MORVALINE_CODIGO_MANUTENCAO).");
}

bool pedeCodigoDeManutencao(QWidget* dono)
{
    // Cleared first, or a right answer given earlier would still count. It also covers the ways
    // out that write nothing: closing the dialog with Esc, or the registry returning no dialog.
    sessao().SenhaLiberada = false;
    if (codigoDeManutencao().isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), comoDefinirOCodigoDeManutencao());
        return false;
    }
    if (QDialog* codigo = FormRegistry::cria(QStringLiteral("TFrm_PasswordDlg_Unit"), dono)) {
        codigo->exec();
        delete codigo;
    }
    return sessao().SenhaLiberada;
}

bool codigoDeManutencaoConfere(const QString& digitado)
{
    const QString codigo = codigoDeManutencao();
    // The test for an empty code comes first because an unset code would otherwise equal an empty
    // box. Both sides are put in upper case, so "Abc" matches "abC". Only the setting is trimmed:
    // a space typed after the code makes it differ.
    return !codigo.isEmpty() && db::textosIguais(digitado.toUpper(), codigo.toUpper());
}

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
    // Enter in the password box presses this button.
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
    sessao().SenhaLiberada = codigoDeManutencaoConfere(Password->text());
    accept();
}

void TFrm_PasswordDlg_Unit::btnCancelarClick()
{
    sessao().SenhaLiberada = false;
    reject();
}
