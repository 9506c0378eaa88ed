/*
 * Collects a type, a parcel and an event code, and passes them with the unit and school year to
 * eventos::excluiGeracao, which does the deleting. The unit and year are taken from the window
 * context once, when the dialog is built. The dialog itself only reports: the status line and
 * message boxes are filled from the result returned.
 */
#include "events/Tfrm_ger_cancel.h"

#include "events/Cancelamentos.h"
#include "events/Contexto.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrm_ger_cancel::Tfrm_ger_cancel(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frm_ger_cancel"));
    setWindowTitle(QStringLiteral("Cancelamento da Geração de titulos"));
    unidade_ = eventos::unidadeDaJanela();
    ano_ = eventos::anoDaJanela();

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Excluir um grupo de  titulos")), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Atenção-> O título que possuir  Data de pagamento não será excluido.")), 1, 0,
                 1, 3);
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Editable, so the text sent to the deletion may be something other than the four letters
    // listed. The same holds for the parcel box.
    cbTipo->setEditable(true);
    cbTipo->addItems({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("E")});
    g->addWidget(new QLabel(QStringLiteral("Tipo")), 2, 0);
    g->addWidget(cbTipo, 2, 1);
    auto* legenda = new QLabel(QStringLiteral("<P - Pagamento de mensalidade>\n<M - Matricula>\n"
                                              "<R - Reserva de matrícula>\n<E - Eventos>"));
    // The angle brackets could make Qt take the legend for rich text and swallow them as tags;
    // plain text keeps them and the line breaks visible.
    legenda->setTextFormat(Qt::PlainText);
    g->addWidget(legenda, 2, 2, 3, 1);
    cbParcela = new QComboBox;
    cbParcela->setObjectName(QStringLiteral("cbParcela"));
    cbParcela->setEditable(true);
    // Pads the number to two digits in base 10: 3 is listed as "03" and 12 as "12". The padded
    // text is what goes to the deletion.
    for (int i = 1; i <= 12; ++i)
        cbParcela->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    g->addWidget(new QLabel(QStringLiteral("Nº Parcela")), 3, 0);
    g->addWidget(cbParcela, 3, 1);
    edEvento = new QLineEdit;
    edEvento->setObjectName(QStringLiteral("edEvento"));
    edEvento->setMaxLength(3);
    g->addWidget(new QLabel(QStringLiteral("Código do Evento")), 4, 0);
    g->addWidget(edEvento, 4, 1);
    auto* excluir = new QPushButton(QStringLiteral("Excluir"));
    excluir->setObjectName(QStringLiteral("btExcluir"));
    // Without this, Enter in one of the fields could press the button and start a deletion.
    excluir->setAutoDefault(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->setAutoDefault(false);
    g->addWidget(excluir, 5, 0);
    g->addWidget(fechar, 5, 1);
    status = new QLabel(QStringLiteral("-"));
    status->setObjectName(QStringLiteral("status"));
    g->addWidget(status, 6, 0, 1, 3);
    connect(excluir, &QPushButton::clicked, this, &Tfrm_ger_cancel::excluir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

// Reports in one of two ways. On success the status line shows the count, and a count of zero
// brings a warning in place of the plain notice. On failure the status line carries the detailed
// error, while the message box stays general.
void Tfrm_ger_cancel::excluir()
{
    const eventos::Exclusao r = eventos::excluiGeracao(unidade_, ano_, cbTipo->currentText(), cbParcela->currentText(),
                                                       edEvento->text());
    if (r.ok) {
        status->setText(QStringLiteral("%1 título(s) excluído(s)").arg(r.excluidos));
        const QString texto = eventos::mensagemDaExclusao(r, cbTipo->currentText(), cbParcela->currentText());
        if (r.excluidos == 0)
            ui::avisa(QStringLiteral("Atenção"), texto);
        else
            ui::informa(QStringLiteral("Atenção"), texto);
        // Comes as a second message, after the result, and only when the deletion reports titles
        // that were printed or sent.
        if (!r.impressosOuEnviados.isEmpty())
            ui::avisa(QStringLiteral("Atenção"), eventos::avisoDosImpressos(r.impressosOuEnviados));
    } else {
        status->setText(r.erro);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível excluir títulos  "));
    }
}

