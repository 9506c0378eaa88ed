/*
 * Takes the choices of a remittance run, stores them in a work table and starts the batch that
 * follows. The constructor builds the form and fills ordem_, the order in which Enter walks the
 * fields. eventFilter uses that list to move the focus, and ExecutarClick gathers the same fields
 * into one bank::EscolhasDaRemessa. The table has to be written before the batch is started.
 */
#include "bank/TFrm_remessa_Unit.h"

#include "app/Sessao.h"
#include "bank/JanelasDeRemessa.h"
#include "bank/LancadorDeRemessa.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_remessa_Unit::TFrm_remessa_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_remessa_Unit"));
    setWindowTitle(QStringLiteral("Frm_remessa_Unit"));
    LBLAnoLetivo = new QLabel(remessa::anoDaJanelaPrincipal(), this);
    LBLAnoLetivo->setObjectName(QStringLiteral("LBLAnoLetivo"));
    edvenc = remessa::caixa(this, "edvenc", QString());
    edvenc->setMaxLength(2);
    edmes = remessa::caixa(this, "edmes", QString());
    edmes->setMaxLength(2);
    edtipo = remessa::lista(this, "edtipo", {QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("R")}, QString());
    // Starts with no type selected, so the user has to choose one deliberately.
    edtipo->setCurrentIndex(-1);
    edpar = remessa::caixa(this, "edpar", QString());
    edpar->setMaxLength(2);
    const QStringList iniciais{QStringLiteral("APOS VENCIMENTO MULTA DE 10 %"), QStringLiteral("MAIS JUROS DE MORA DIARIOS"),
                               QStringLiteral("PARCELA 04/2003"), QStringLiteral("PAGUE PREFERENCIALMENTE NO BANCO DO BRASIL")};
    // Builds edob1 to edob4. The pointer from constData() lives only until the caixa call ends.
    // Each line takes at most 60 characters.
    for (int i = 0; i < 4; ++i) {
        auto* c = remessa::caixa(this, QStringLiteral("edob%1").arg(i + 1).toLatin1().constData(), iniciais[i]);
        c->setMaxLength(60);
        observacoes_ << c;
    }
    AGRUPAR = new QCheckBox(QStringLiteral("AGRUPAR"), this);
    AGRUPAR->setObjectName(QStringLiteral("AGRUPAR"));
    // Hidden and unchecked from the start, so the user cannot tick it; ExecutarClick still passes
    // its state to the batch.
    AGRUPAR->hide();
    auto* executar = remessa::botao(this, "btExecutar", QStringLiteral("Executar"));
    auto* fechar = remessa::botao(this, "btFechar", QStringLiteral("Fechar"));

    auto* g = new QGridLayout;
    int l = 0;
    // l is captured by reference and moves on only after the field is placed, so label and field
    // share a row. The five fields take rows 0 to 4, the heading row 5 and the observation lines
    // rows 6 to 9.
    const auto linha = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo, this), l, 0);
        g->addWidget(w, l++, 1);
    };
    linha(QStringLiteral("Ano Letivo:"), LBLAnoLetivo);
    linha(QStringLiteral(" Dia do Vencimento"), edvenc);
    linha(QStringLiteral("Mês do Vencimento"), edmes);
    linha(QStringLiteral("Tipo de pagto (P - pagto  M- Matricula  R - reserva)"), edtipo);
    linha(QStringLiteral("Parcela"), edpar);
    g->addWidget(new QLabel(QStringLiteral("Observação"), this), l++, 0);
    for (QLineEdit* c : observacoes_)
        g->addWidget(c, l++, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(AGRUPAR);
    botoes->addWidget(executar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(botoes);

    // The list is completed before the filters are installed. A field added to the form must be
    // added here as well for Enter to reach it.
    ordem_ = {edvenc, edmes, edtipo, edpar};
    for (QLineEdit* c : observacoes_)
        ordem_ << c;
    for (QWidget* w : ordem_)
        w->installEventFilter(this);
    connect(executar, &QPushButton::clicked, this, &TFrm_remessa_Unit::ExecutarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
}

// Makes Enter act like a step to the next field. Other keys, and objects outside ordem_, for which
// the index is -1, go on to QDialog.
bool TFrm_remessa_Unit::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const int i = int(ordem_.indexOf(qobject_cast<QWidget*>(objeto)));
        if (i >= 0 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            // Day, month and instalment go through ui::doisDigitos before the focus leaves. This
            // happens on Enter only, not on Tab or a mouse click.
            if (objeto == edvenc || objeto == edmes || objeto == edpar) {
                auto* caixa = static_cast<QLineEdit*>(objeto);
                caixa->setText(ui::doisDigitos(caixa->text()));
            }
            // The remainder wraps the walk: with eight fields, index 7 leads to (7 + 1) % 8 = 0,
            // the day. Returning true consumes the key, so the dialog does not react to Enter too.
            ordem_[(i + 1) % ordem_.size()]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_remessa_Unit::ExecutarClick()
{
    bank::EscolhasDaRemessa e;
    e.ano = LBLAnoLetivo->text().trimmed().toInt();
    // toInt gives 0 for an empty or non-numeric box, so such input is passed on as 0 and not
    // stopped here.
    e.dia = edvenc->text().trimmed().toInt();
    e.mes = edmes->text().trimmed().toInt();
    e.tipo = edtipo->currentText();
    e.parcela = edpar->text();
    for (QLineEdit* c : observacoes_)
        e.mensagens << c->text();
    QString erro;
    const QString tabela = QDir(bank::pastaDaTabelaDeTrabalho()).filePath(QStringLiteral("XOVDWIN.DBF"));
    // The short circuit matters: when the table cannot be written the batch is not started, and
    // erro holds the text of the step that failed.
    if (!bank::gravaXovdwin(tabela, e, &erro) || !bank::iniciaLote(AGRUPAR->isChecked(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    ui::informa(QStringLiteral("Atenção"), QStringLiteral("fim"));
}

