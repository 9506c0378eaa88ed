/*
 * Finds one instalment by RGM and parcel number and prints its receipt. The search checks the
 * boxes, queries the title and keeps the row in titulo_, from which the print step works without a
 * new query. Edits to the name, RGM or parcel call invalida, so the search blocks signals while it
 * rewrites those boxes itself.
 */
#include "events/TFRM_ReciboDividas.h"

#include "events/BuscaDeAluno.h"
#include "events/Contexto.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "db/Rgm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFRM_ReciboDividas::TFRM_ReciboDividas(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("FRM_ReciboDividas"), QStringLiteral("Recibo de Refinanciamento"), Botoes{})
{
    CBaluno = new QComboBox;
    CBaluno->setObjectName(QStringLiteral("CBaluno"));
    CBaluno->setEditable(true);
    CBaluno->setInsertPolicy(QComboBox::NoInsert);
    ui::maiusculas(CBaluno->lineEdit());
    auto* localizar = new QPushButton(QStringLiteral("Localizar"));
    localizar->setObjectName(QStringLiteral("BitBtn1"));
    localizar->setAutoDefault(false);
    localizar->setToolTip(QStringLiteral("Localizar alunos a partir das iniciais do seu nome..."));
    EDrgm = new QLineEdit;
    EDrgm->setObjectName(QStringLiteral("EDrgm"));
    CBpar = new QComboBox;
    CBpar->setObjectName(QStringLiteral("CBpar"));
    // Offers 01 to 13. Clearing the selection afterwards leaves the text blank, so busca refuses
    // until a parcel is picked.
    for (int i = 1; i <= 13; ++i)
        CBpar->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    CBpar->setCurrentIndex(-1);
    campos()->addWidget(new QLabel(QStringLiteral("Aluno:")), 0, 0);
    campos()->addWidget(CBaluno, 0, 1);
    campos()->addWidget(localizar, 0, 2);
    campos()->addWidget(new QLabel(QStringLiteral("RGM:")), 1, 0);
    campos()->addWidget(EDrgm, 1, 1);
    campos()->addWidget(new QLabel(QStringLiteral("Parcela:")), 2, 0);
    campos()->addWidget(CBpar, 2, 1);
    connect(localizar, &QPushButton::clicked, this, [this] { eventos::localizaAlunos(CBaluno, unidade_); });
    ui::rgmDoNome(CBaluno, EDrgm, false);
    connect(CBaluno, &QComboBox::editTextChanged, this, &TFRM_ReciboDividas::invalida);
    connect(EDrgm, &QLineEdit::textChanged, this, &TFRM_ReciboDividas::invalida);
    connect(CBpar, &QComboBox::currentIndexChanged, this, &TFRM_ReciboDividas::invalida);
    ui::escFecha(this);
}

// Returns kRecusada when a box is refused, the result of falhou when the query fails, 0 when there
// is no such title, and otherwise the number of rows.
int TFRM_ReciboDividas::busca()
{
    if (CBaluno->currentText().trimmed().isEmpty() && EDrgm->text().trimmed().isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("O nome do aluno ou RGM deve ser informado."));
        return kRecusada;
    }
    if (CBpar->currentText().trimmed().isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("O número da parcela deve ser informado."));
        return kRecusada;
    }
    // A name alone passes the first check, but the query needs an RGM, so a blank one is refused
    // here.
    const auto rgm = db::rgmComCincoDigitos(EDrgm->text());
    if (!rgm || rgm->isEmpty()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("RGM inválido: \"%1\".").arg(EDrgm->text()));
        return kRecusada;
    }
    const auto linhas = eventos::tituloDoRecibo(unidade_, ano_, *rgm, CBpar->currentText());
    {
        // Without the blocker, setText would fire textChanged and call invalida in the middle of
        // the search. The inner braces end the block as soon as the box is rewritten.
        const QSignalBlocker bloqueio(EDrgm);
        EDrgm->setText(*rgm);
    }
    if (!linhas)
        return falhou(linhas.mensagem());
    if (linhas->isEmpty())
        return 0;
    // One receipt covers one title, so the first row is kept. An empty or failed search returns
    // earlier and leaves titulo_ as it was.
    titulo_ = linhas->first();
    // Writing the name and CARNUMMAT into the box would otherwise fire editTextChanged, which is
    // also tied to invalida.
    const QSignalBlocker bloqueio(CBaluno);
    CBaluno->setEditText(titulo_.value(QStringLiteral("ALUNOMALU")).toString() + QStringLiteral(" - ")
                         + titulo_.value(QStringLiteral("CARNUMMAT")).toString());
    return int(linhas->size());
}

// Depends on a busca that found a row, since titulo_ is filled nowhere else. The date is that of
// printing, not of the search.
void TFRM_ReciboDividas::imprime(matricial::Trabalho& t)
{
    eventos::imprimeRecibo(t, titulo_, eventos::escolaDaJanela(), QDate::currentDate());
}
