/*
 * Reports on the titles named in a bank return file. The search button asks for a file and calls
 * executa, which reads it for the selected account and keeps the report lines in linhas_. Only a
 * run that finds lines enables Visualizar and Imprimir, and both go through mostra, which builds
 * the report from linhas_. The file is not read again for showing or printing.
 */
#include "bank/TRel_BaixaArquivoRetornoBancos_Unit.h"

#include "app/Sessao.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QPushButton>
#include <QVBoxLayout>

TRel_BaixaArquivoRetornoBancos_Unit::TRel_BaixaArquivoRetornoBancos_Unit(QWidget* dono) : JanelaDeRetornoDoBoleto(dono, true)
{
    setObjectName(QStringLiteral("TRel_BaixaArquivoRetornoBancos_Unit"));
    setWindowTitle(QStringLiteral("Relatório de Arquivo de Retorno"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    btImprimir_->setObjectName(QStringLiteral("btImprimir"));
    btVisualizar_ = new QPushButton(QStringLiteral("Visualizar"), this);
    btVisualizar_->setObjectName(QStringLiteral("btVisualizar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    // Keeps Enter from pressing one of these buttons, since a QDialog makes its push buttons
    // auto-default.
    for (auto* b : {pesquisar, btImprimir_, btVisualizar_, fechar})
        b->setAutoDefault(false);
    btImprimir_->setEnabled(false);
    btVisualizar_->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(pesquisar);
    botoes->addWidget(btVisualizar_);
    botoes->addWidget(btImprimir_);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgCtc_);
    layout->addWidget(pControle_);
    layout->addLayout(botoes);
    connect(pesquisar, &QPushButton::clicked, this, [this] {
        // Turned off before the file is asked for, so after a cancelled choice the earlier result
        // can no longer be shown or printed.
        btImprimir_->setEnabled(false);
        btVisualizar_->setEnabled(false);
        const QString arquivo = escolheArquivo();
        if (arquivo.isEmpty()) {
            status(QStringLiteral("Operação cancelada."));
            return;
        }
        executa(arquivo);
    });
    connect(btImprimir_, &QPushButton::clicked, this, [this] { mostra(true); });
    connect(btVisualizar_, &QPushButton::clicked, this, [this] { mostra(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the previous result first, so every early return leaves linhas_ empty and both report
// buttons disabled. It repeats the disabling done by the search button because it is public and
// can be called directly.
void TRel_BaixaArquivoRetornoBancos_Unit::executa(const QString& arquivo)
{
    btImprimir_->setEnabled(false);
    btVisualizar_->setEnabled(false);
    linhas_.clear();
    status(QStringLiteral("Carregando dados da conta corrente..."));
    boleto::TContaCorrente conta;
    if (!contaSelecionada(&conta))
        return;
    status(QStringLiteral("Carregando arquivo retorno do banco..."));
    boleto::LeitorDeOcorrencias lido(conta, arquivo, sessao().AnoLetivo.toInt());
    if (!lido.certo()) {
        status(QString());
        ui::erro(QStringLiteral("Erro"), lido.erro());
        return;
    }
    status(QStringLiteral("Carregando alunos, histórico e carnês..."));
    const auto linhas = bank::linhasDoRetorno(lido, unidade_);
    // No value means the titles could not be read, unlike an empty list, which is a good read
    // without lines. The reader is asked again because it may hold an error by now; if not, a
    // general text is shown.
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), lido.certo() ? QStringLiteral("Não foi possível ler os títulos.") : lido.erro());
        return;
    }
    status(QStringLiteral("Ler títulos..."));
    linhas_ = *linhas;
    if (linhas_.isEmpty()) {
        status(QStringLiteral("Pesquisa interompida por falta de dados !!!"));
        return;
    }
    status(QStringLiteral("Selecione Visualizar ou Imprimir !!!"));
    btImprimir_->setEnabled(true);
    btVisualizar_->setEnabled(true);
    status(QString());
}

// Disables the button just used and leaves the other one alone; a new successful run enables both
// again. The heading is taken from the session at this moment, while the lines are those of the
// last run.
void TRel_BaixaArquivoRetornoBancos_Unit::mostra(bool imprimir)
{
    (imprimir ? btImprimir_ : btVisualizar_)->setEnabled(false);
    bank::CabecalhoDoRetorno c;
    c.escola = sessao().UniNome;
    c.logotipo = sessao().Logotipo;
    auto r = bank::relatorioDoRetorno(linhas_, c);
    if (imprimir)
        r->imprime();
    else
        r->visualiza(this);
}
