/*
 * Asks for unit and password and, when autentica accepts them, opens the session. FBt1Click serves
 * both the OK button and Enter in the password box, and ends in one of four ways: incomplete
 * fields, accepted, not checked because of an error, or wrong password. Only the last counts as a
 * try. The caller learns the outcome from the dialog's result, from LoginConfirmado and from the
 * shared session.
 */
#include "app/Tfrm_senha.h"

#include "app/Autenticacao.h"
#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_senha::Tfrm_senha(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_senha"));
    setWindowTitle(QStringLiteral("Sistema Financeiro : Senha"));
    // No title-bar buttons: the window closes only by its own keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));

    auto* coluna = new QVBoxLayout(this);
    auto* figura = new QLabel(QStringLiteral("MORVALINE\nSistema Financeiro Escolar"), this);
    figura->setAlignment(Qt::AlignCenter);
    figura->setMinimumSize(320, 90);
    figura->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, "
                                         "stop:1 #2e75b6); color: white; font-weight: bold; font-size: 16px;"));
    coluna->addWidget(figura);

    auto* campos = new QFormLayout;
    eUni = new QLineEdit(QStringLiteral("01"), this);
    eUni->setObjectName(QStringLiteral("eUni"));
    eUni->setMaxLength(2);
    ui::maiusculas(eUni);
    edsenha = new QLineEdit(this);
    edsenha->setObjectName(QStringLiteral("edsenha"));
    edsenha->setEchoMode(QLineEdit::Password);
    ui::maiusculas(edsenha);
    campos->addRow(QStringLiteral("Unidade:"), eUni);
    campos->addRow(QStringLiteral("Senha:"), edsenha);
    coluna->addLayout(campos);

    FBt1 = new QPushButton(QStringLiteral("OK"), this);
    FBt1->setObjectName(QStringLiteral("FBt1"));
    // Enter in the password box already runs FBt1Click through returnPressed; as a default button
    // this one could run it a second time for the same key.
    FBt1->setAutoDefault(false);
    FBt1->setFlat(true);
    coluna->addWidget(FBt1, 0, Qt::AlignRight);
    connect(FBt1, &QPushButton::clicked, this, &Tfrm_senha::FBt1Click);

    // The cursor starts in the password box.
    setTabOrder(edsenha, eUni);
    setTabOrder(eUni, FBt1);
    // Enter in the unit box only moves on to the password; it doesn't submit.
    connect(eUni, &QLineEdit::returnPressed, edsenha, [this] { edsenha->setFocus(); });
    connect(edsenha, &QLineEdit::returnPressed, this, &Tfrm_senha::FBt1Click);
    edsenha->setFocus();
}

// Once complete fields have been submitted this is the two-digit form, because FBt1Click writes it
// back into the box.
QString Tfrm_senha::unidade() const { return eUni->text(); }

void Tfrm_senha::FBt1Click()
{
    // An empty result means that the typed unit can't be used, and is treated like an empty field.
    const QString unidadeDigitada = unidadeComDoisDigitos(eUni->text());
    if (eUni->text().trimmed().isEmpty() || edsenha->text().trimmed().isEmpty() || unidadeDigitada.isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Você precisa preencher todos os campos corretamente."));
    } else {
        eUni->setText(unidadeDigitada);
        const ResultadoLogin resultado = autentica(unidadeDigitada, edsenha->text());
        if (resultado.aceito) {
            // The session is filled before accept(), so whoever waits for the dialog finds user,
            // rights and unit already in place. A warning in resultado.aviso is shown but does not
            // stop the login.
            Sessao& s = sessao();
            s.UsuarioLogado = resultado.usuario;
            s.DireitosUsuario = resultado.direitos;
            s.LoginAtivo = true;
            LoginConfirmado = true;
            s.UnidadeAtual = unidadeDigitada;
            if (!resultado.aviso.isEmpty())
                ui::avisa(QStringLiteral("Atenção"), resultado.aviso);
            accept();
            return;
        }
        sessao().LoginAtivo = false;
        if (!resultado.erro.isEmpty()) {
            // The password was never checked: no wrong try, and what was
            // typed stays for the next one.
            ui::erro(QStringLiteral("Erro de Login"), resultado.erro);
            edsenha->setFocus();
            return;
        }
        ui::avisa(QStringLiteral("Erro de Login"), QStringLiteral("Senha inválida."));
        edsenha->clear();
        edsenha->setFocus();
        ++TentativasLogin;
    }
    // The wrong password that takes the counter from 2 to 3 closes the dialog as rejected, after
    // its message. Incomplete fields also reach this test but leave the counter as it was.
    if (TentativasLogin == 3)
        reject();
}
