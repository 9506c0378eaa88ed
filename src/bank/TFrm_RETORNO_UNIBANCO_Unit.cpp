/*
 * Settles titles from a bank return file chosen by the user. The click handler asks for a file and
 * hands it to executa, which takes the selected account, has the boleto component read the file
 * for that account, and passes the result to bank::baixaPeloRetorno. Each stage must succeed
 * before the next begins, and the status text follows the stages. What the settlement returns is
 * turned into one error box or one box of joined notices.
 */
#include "bank/TFrm_RETORNO_UNIBANCO_Unit.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RetornoPeloBoleto.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"
#include "platform/ui/Mensagens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrm_RETORNO_UNIBANCO_Unit::TFrm_RETORNO_UNIBANCO_Unit(QWidget* dono) : JanelaDeRetornoDoBoleto(dono, false)
{
    setObjectName(QStringLiteral("TFrm_RETORNO_UNIBANCO_Unit"));
    setWindowTitle(QStringLiteral("Baixa de Títulos - Automático"));
    auto* titulo = new QLabel(QStringLiteral("BAIXA DE TÍTUILOS AUTOMÁTICA"), this);
    btBaixar_ = new QPushButton(QStringLiteral("Executar Baixa de Títulos"), this);
    btBaixar_->setObjectName(QStringLiteral("btBaixar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    // Inside a QDialog push buttons are auto-default, so Enter could start a settlement; this
    // turns that off for both.
    for (auto* b : {btBaixar_, fechar})
        b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btBaixar_);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(dbgCtc_);
    layout->addWidget(pControle_);
    layout->addLayout(botoes);
    connect(btBaixar_, &QPushButton::clicked, this, [this] {
        const QString arquivo = escolheArquivo();
        // An empty name means no file was picked, so the run never begins and the button stays
        // enabled.
        if (arquivo.isEmpty()) {
            status(QStringLiteral("Operação Cancelada !!!"));
            return;
        }
        executa(arquivo);
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The button is disabled for the whole run, so every way out must enable it again before leaving.
void TFrm_RETORNO_UNIBANCO_Unit::executa(const QString& arquivo)
{
    btBaixar_->setEnabled(false);
    status(QStringLiteral("Carregando dados da conta corrente..."));
    boleto::TContaCorrente conta;
    if (!contaSelecionada(&conta)) {
        btBaixar_->setEnabled(true);
        return;
    }
    status(QStringLiteral("Carregando arquivo retorno do banco..."));
    // The reader does its work on construction, so certo() has to be checked before the settlement
    // uses it. A school year that is not a number reaches it as 0.
    boleto::LeitorDeOcorrencias lido(conta, arquivo, sessao().AnoLetivo.toInt());
    if (!lido.certo()) {
        status(QString());
        ui::erro(QStringLiteral("Erro"), lido.erro());
        btBaixar_->setEnabled(true);
        return;
    }
    status(QStringLiteral("Baixando Títulos..."));
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetorno(lido, unidade_, ano_, arquivo, conta.Banco, bank::TitulosDe::Unidade,
                                                            conta.chaveDoConvenio());
    btBaixar_->setEnabled(true);
    // The paid lines that settled no title, each with its reason; then those
    // of titles of another unit or year, left for them.
    const QString ignoradas = r.ignoradas.isEmpty() ? QString() : QStringLiteral("\n\n") + r.ignoradas.join(QLatin1Char('\n'));
    // Like ignoradas, this is either empty or starts with a blank line, so both can be appended to
    // a message without further checks.
    const QString deOutra = r.deOutraUnidade.isEmpty() ? QString()
                                                        : QStringLiteral("\n\n") + r.deOutraUnidade.join(QLatin1Char('\n'));
    if (!r.certo) {
        status(QString());
        ui::erro(QStringLiteral("Erro"), r.erro + ignoradas + deOutra);
        return;
    }
    status(QStringLiteral("Baixa concluída !!!"));
    QStringList avisos;
    // The reasons are appended after both arg calls, so a percent sign inside them is never taken
    // for a placeholder. With 5 settled and 2 unmatched the text starts "5 título(s) baixado(s). 2
    // pagamento(s)".
    if (!r.ignoradas.isEmpty())
        avisos << QStringLiteral("%1 título(s) baixado(s). %2 pagamento(s) do arquivo não baixaram nenhum título e estão em "
                                 "\"Baixa de Títulos Desconhecidos\":")
                          .arg(r.baixados)
                          .arg(r.ignoradas.size())
                      + ignoradas;
    if (r.jaBaixados > 0)
        avisos << bank::avisoDeJaBaixados(r.jaBaixados);
    if (!r.deOutraUnidade.isEmpty())
        avisos << QStringLiteral("%1 pagamento(s) do arquivo são de títulos de outra unidade ou de outro ano letivo e não foram "
                                 "baixados nem registrados aqui:")
                          .arg(r.deOutraUnidade.size())
                      + deOutra;
    // A text in mantido takes precedence: the rename notice is given only when mantido is empty
    // and no processed file name came back.
    if (!r.mantido.isEmpty())
        avisos << r.mantido;
    else if (r.arquivoProcessado.isEmpty())
        avisos << QStringLiteral("A baixa foi gravada, mas o arquivo de retorno não pôde ser renomeado.");
    if (!avisos.isEmpty())
        ui::avisa(QStringLiteral("Atenção"), avisos.join(QStringLiteral("\n\n")));
}
