/*
 * Gives return windows their common base: an account grid, a status line and a run's unit and
 * year. The constructor loads the accounts once, and chaves_ then ties each grid row to an account
 * key. contaSelecionada goes from the current row through that list to a new read of the account.
 */
#include "bank/JanelaDeRetornoDoBoleto.h"

#include "app/Sessao.h"
#include "billing/ContasDeRemessa.h"
#include "billing/PartesDaGeracao.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>

JanelaDeRetornoDoBoleto::JanelaDeRetornoDoBoleto(QWidget* dono, bool porBanco) : QDialog(dono)
{
    dbgCtc_ = billing::gradeDeContas(this, {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Cc")});
    pControle_ = new QLabel(this);
    pControle_->setObjectName(QStringLiteral("pControle"));
    bool ok = false;
    QString falha;
    auto contas = billing::leContasDeRemessa(&ok, &falha);
    if (!ok)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler as contas correntes: %1").arg(falha));
    // Sorted before the grid is filled, so that chaves_ and the rows come out in the same order;
    // the stable sort keeps the accounts of one bank in the order they were read.
    if (porBanco)
        std::stable_sort(contas.begin(), contas.end(), [](const auto& a, const auto& b) { return a.CTC_BANCO < b.CTC_BANCO; });
    chaves_ = billing::mostraContas(dbgCtc_, contas);
    ui::escFecha(this);
    unidade_ = sessao().UnidadeAtual;
    ano_ = sessao().AnoLetivo;
}

void JanelaDeRetornoDoBoleto::defineUnidadeEAno(const QString& unidade, const QString& ano)
{
    unidade_ = unidade;
    ano_ = ano;
}

QString JanelaDeRetornoDoBoleto::escolheArquivo()
{
    return QFileDialog::getOpenFileName(this, windowTitle(), QDir::currentPath(), QStringLiteral("Arquivos Retornos (*.ret)"));
}

bool JanelaDeRetornoDoBoleto::contaSelecionada(boleto::TContaCorrente* conta)
{
    const int linha = dbgCtc_->currentRow();
    if (linha < 0 || linha >= chaves_.size()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione a conta corrente na lista."));
        return false;
    }
    bool ok = false;
    QString falha;
    // Read again by key rather than kept from the constructor: an account removed while the window
    // is open comes back empty and gets its own message below.
    const auto lida = boleto::leConta(chaves_[linha], &ok, &falha);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler a conta corrente: %1").arg(falha));
        return false;
    }
    if (!lida) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("A conta corrente escolhida não existe mais: selecione outra na lista."));
        return false;
    }
    *conta = *lida;
    return true;
}

void JanelaDeRetornoDoBoleto::status(const QString& texto)
{
    pControle_->setText(texto);
    // Lets the label repaint while a run holds the event loop; user input is held back so that a
    // click cannot start something else halfway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

