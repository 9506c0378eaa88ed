/*
 * Lists the remittance accounts in a grid and overwrites the counter of the selected one with a
 * typed number. Rows and contas_ share the same order, so a row index leads straight to the
 * account's key. Saving checks the text first, then the selection, writes the counter and reloads
 * the list so that the grid shows what was stored.
 */
#include "billing/TFrm_inirem.h"

#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TFrm_inirem::TFrm_inirem(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_inirem"));
    setWindowTitle(QStringLiteral("Restauração do nosso numero"));
    ectc_ = new QLineEdit(this);
    ectc_->setObjectName(QStringLiteral("ectc"));
    // Ten characters fit the largest int, 2147483647, but do not rule out overflow; grava still
    // has to check the conversion.
    ectc_->setMaxLength(10);
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), this);
    gravar->setObjectName(QStringLiteral("BitBtn1"));
    gravar->setAutoDefault(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->setAutoDefault(false);
    grade_ = new QTableWidget(0, 5, this);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Chave"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                                       QStringLiteral("Conta"), QStringLiteral("Contador")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);

    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("CONTADOR DE REMESSAS:"), this));
    linha->addWidget(ectc_);
    linha->addWidget(gravar);
    linha->addStretch();
    linha->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addWidget(grade_);

    connect(gravar, &QPushButton::clicked, this, &TFrm_inirem::grava);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    carregaContas();
}

// The argument is the key of the account to select again after the reload; the constructor uses
// the default, as nothing has been chosen yet.
void TFrm_inirem::carregaContas(int chaveAtual)
{
    bool ok = false;
    contas_ = billing::leContasDeRemessa(&ok);
    // A failed read is reported, and the grid is then still rebuilt from whatever contas_ now
    // holds, so the two stay in step.
    if (!ok)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao abrir as contas correntes."));
    // Row i must stay contas_[i], because grava looks up the key by row; sorting the grid would
    // break that link.
    grade_->setRowCount(int(contas_.size()));
    for (int i = 0; i < contas_.size(); ++i) {
        const auto& c = contas_[i];
        // The five values follow the order of the header labels, with bank code and description
        // joined in one cell.
        const QStringList valores{QString::number(c.CTC_CHAVE), c.CTC_BANCO + QStringLiteral(" ") + c.CTC_BANDESCR,
                                  c.CTC_AGCEDENTE, c.CTC_CEDENTE, QString::number(c.CTC_REMSEQ)};
        for (int col = 0; col < valores.size(); ++col)
            grade_->setItem(i, col, new QTableWidgetItem(valores[col]));
        if (c.CTC_CHAVE == chaveAtual)
            grade_->selectRow(i);
    }
    // A single account is selected at once, sparing the user a choice with one answer.
    if (contas_.size() == 1)
        grade_->selectRow(0);
}

void TFrm_inirem::grava()
{
    const QString texto = ectc_->text().trimmed();
    if (texto.isEmpty()) {
        ui::avisa(kAtencao, QStringLiteral("Contador não pode ser vazio"));
        return;
    }
    bool ok = false;
    const int contador = texto.toInt(&ok);
    // Zero is accepted, while a negative number is refused. "3000000000" fits the box but
    // overflows int, so toInt clears ok and it is refused too.
    if (!ok || contador < 0) {
        ui::avisa(kAtencao, QStringLiteral("Contador inválido: digite um número inteiro."));
        ectc_->setFocus();
        return;
    }
    const auto selecao = grade_->selectionModel()->selectedRows();
    // The row is checked against contas_ as well, since it is used as an index just below.
    if (selecao.isEmpty() || selecao.first().row() >= contas_.size()) {
        ui::avisa(kAtencao, QStringLiteral("Selecione a conta na lista."));
        return;
    }
    // The key is copied out here because carregaContas replaces contas_ later on.
    const int chave = contas_[selecao.first().row()].CTC_CHAVE;
    QString erro;
    if (!billing::gravaContadorDeRemessa(chave, contador, &erro)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O contador não foi gravado.\n") + erro);
        return;
    }
    // Reloading before the message means the new counter is already visible, with its account
    // still selected, when the confirmation appears.
    carregaContas(chave);
    ui::informa(kAtencao, QStringLiteral("Gravado"));
}

