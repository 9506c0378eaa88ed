/*
 * Shows the last student number generated and lets the user reserve one typed by hand for the unit
 * of the session. The constructor builds the window and reads that last number once; sb1Click
 * passes the typed text to reservaRgm and turns its outcome into a message whose kind depends on
 * the result.
 */
#include "masterdata/Tfrm_val_aluno.h"

#include "app/Sessao.h"
#include "masterdata/ReservaDeRgm.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_val_aluno::Tfrm_val_aluno(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_val_aluno"));
    setWindowTitle(QStringLiteral("Validação dos alunos"));
    unidade_ = contextoDaSessao().unidadeDoCaption;

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Validação dos Alunos"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    raiz->addWidget(titulo, 0, Qt::AlignHCenter);

    auto* ultimo = new QHBoxLayout;
    ultimo->addWidget(new QLabel(QStringLiteral("Ultimo codigo gerado"), this));
    lger = new QLabel(this);
    lger->setObjectName(QStringLiteral("lger"));
    ultimo->addWidget(lger);
    ultimo->addStretch();
    raiz->addLayout(ultimo);

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Digite o rgm do aluno"), this);
    ergm = new QLineEdit(this);
    ergm->setObjectName(QStringLiteral("ergm"));
    // Five characters match the width in which the last number is shown above.
    ergm->setMaxLength(5);
    ergm->setMaximumWidth(90);
    rotulo->setBuddy(ergm);
    linha->addWidget(rotulo);
    linha->addWidget(ergm);
    sb1 = new QPushButton(QStringLiteral("Validar"), this);
    sb1->setObjectName(QStringLiteral("sb1"));
    sb1->setFlat(true);
    sb1->setAutoDefault(false);
    linha->addWidget(sb1);
    linha->addStretch();
    raiz->addLayout(linha);
    raiz->addStretch();

    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("fbtn_sair"));
    sair->setFlat(true);
    sair->setAutoDefault(false);
    raiz->addWidget(sair, 0, Qt::AlignRight);

    connect(sb1, &QPushButton::clicked, this, &Tfrm_val_aluno::sb1Click);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);

    QString erro;
    // Padded with zeros to five digits, so 42 shows as "00042". If the read fails the label stays
    // blank, and the dialog can still be used.
    if (const auto n = masterdata::ultimoRgmGerado(&erro))
        lger->setText(QStringLiteral("%1").arg(*n, 5, 10, QLatin1Char('0')));
    else
        ui::erro(QStringLiteral("Erro"), erro);
}

void Tfrm_val_aluno::sb1Click()
{
    // Disabled until the outcome has been reported, so a second click cannot start another
    // reservation meanwhile. Each case leaves by break, not return, so that the button is enabled
    // again at the end.
    sb1->setEnabled(false);
    // The text goes as typed; the dialog does no check of its own and relies on the result's
    // situacao.
    const auto resultado = masterdata::reservaRgm(unidade_, ergm->text());
    const QString texto = masterdata::mensagemDaReserva(resultado);
    switch (resultado.situacao) {
    case masterdata::Reserva::Reservado:
    case masterdata::Reserva::JaCadastrado: ui::informa(QStringLiteral("MORVALINE"), texto); break;
    // The one outcome the user can mend by typing another number, so the focus goes back to the
    // box.
    case masterdata::Reserva::ForaDaFaixa:
        ui::avisa(QStringLiteral("MORVALINE"), texto);
        ergm->setFocus();
        break;
    case masterdata::Reserva::Falhou: ui::erro(QStringLiteral("Erro"), texto); break;
    }
    sb1->setEnabled(true);
}
