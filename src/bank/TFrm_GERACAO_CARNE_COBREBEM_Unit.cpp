/*
 * Bills students through the boleto component and keeps the titles that still wait for a slip or a
 * remittance file. Gerar fills documentos_ and remembers the account they were generated for;
 * Remessa and Boleto both hand that list to emiteDocumentos and empty it once that succeeds.
 * botoes derives the state of the buttons from documentos_, so it has to run after every change to
 * the list. Retorno stands apart from this cycle: it settles a return file for the account
 * selected in the grid.
 */
#include "bank/TFrm_GERACAO_CARNE_COBREBEM_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "bank/RetornoPeloBoleto.h"
#include "billing/MesesDaMatricula.h"
#include "billing/PartesDaGeracao.h"
#include "db/Consulta.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/boleto/Retorno.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção");

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without this, Enter in a field of the dialog could press one of the buttons, such as the one
    // that generates titles.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFrm_GERACAO_CARNE_COBREBEM_Unit::TFrm_GERACAO_CARNE_COBREBEM_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_GERACAO_CARNE_COBREBEM_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês"));
    campos_ = billing::camposDoCarne(this, QStringLiteral("btPesquisar"));
    auto* btPesquisar = campos_.pesquisar;
    ed_Demonstrativo_ = new QPlainTextEdit(QStringLiteral("RECEBER EM QUALQUER AGENCIA DO BANCO\nDO BRASIL APOS O VENCIMENTO"), this);
    ed_Demonstrativo_->setObjectName(QStringLiteral("ed_Demonstrativo"));
    ed_InstrucoesCaixa_ = new QPlainTextEdit(QStringLiteral("APOS VCTO QQ AG. DO BB, E 2% DE MULTA + COM. PERMANENCIA"), this);
    ed_InstrucoesCaixa_->setObjectName(QStringLiteral("ed_InstrucoesCaixa"));
    // QPlainTextEdit has no maximum length, so the text is cut after the change. Setting it fires
    // textChanged again, but the second pass finds exactly 250 characters and stops. The cursor is
    // moved because setPlainText sends it back to the start.
    for (auto* memo : {ed_Demonstrativo_, ed_InstrucoesCaixa_}) {
        memo->setMaximumHeight(60);
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            if (memo->toPlainText().size() > 250) {
                memo->setPlainText(memo->toPlainText().left(250));
                memo->moveCursor(QTextCursor::End);
            }
        });
    }
    dbgCtc_ = new QTableWidget(0, 3, this);
    dbgCtc_->setObjectName(QStringLiteral("dbgCtc"));
    dbgCtc_->setHorizontalHeaderLabels({QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Banco")});
    dbgCtc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCtc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCtc_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCtc_->verticalHeader()->hide();
    // Only positive keys are read, which leaves 0 free to mean that no account is selected. If the
    // query fails the window still opens, after the message.
    const db::Resultado contas =
        db::executa(QStringLiteral("SELECT CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO FROM "
                                   "CONTASCORRENTES WHERE CHAVECONTACORRENTE > 0 ORDER BY CHAVECONTACORRENTE"));
    if (!contas)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("As contas correntes não puderam ser lidas.\n") + contas.mensagem());
    for (const QSqlRecord& q : contas.linhas) {
        const int linha = dbgCtc_->rowCount();
        dbgCtc_->insertRow(linha);
        // The key is field 0 of the record and is not shown, hence the shift by one.
        for (int coluna = 0; coluna < 3; ++coluna)
            dbgCtc_->setItem(linha, coluna, new QTableWidgetItem(q.value(coluna + 1).toString().trimmed()));
        // chaves_ and bancos_ run parallel to the grid rows and are looked up by row number, so
        // the grid must not be sorted or have rows removed on its own.
        chaves_ << q.value(0).toInt();
        bancos_ << q.value(3).toString().trimmed();
    }
    if (!chaves_.isEmpty())
        dbgCtc_->selectRow(0);
    btGerar_ = botao(this, QStringLiteral("btGerar"), QStringLiteral("Gerar"));
    btRemessa_ = botao(this, QStringLiteral("btRemessa"), QStringLiteral("Remessa"));
    btBoleto_ = botao(this, QStringLiteral("btBoleto"), QStringLiteral("Boleto"));
    auto* btRetorno = botao(this, QStringLiteral("btRetorno"), QStringLiteral("RETORNO - Baixa Automática"));
    auto* btFechar = botao(this, QStringLiteral("btFechar"), QStringLiteral("Fechar"));

    campos_.meio->addWidget(dbgCtc_);
    auto* memos = new QFormLayout;
    memos->addRow(QStringLiteral("Demonstrativo:"), ed_Demonstrativo_);
    memos->addRow(QStringLiteral("Instruções ao Caixa:"), ed_InstrucoesCaixa_);
    auto* linhaBotoes = new QHBoxLayout;
    for (auto* b : {btGerar_, btRemessa_, btBoleto_, btRetorno})
        linhaBotoes->addWidget(b);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(btFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos_.meio);
    layout->addLayout(memos);
    layout->addWidget(campos_.progresso);
    layout->addLayout(linhaBotoes);
    layout->addWidget(campos_.barra);

    connect(btPesquisar, &QPushButton::clicked, this, [this] {
        const QString rgm = abrePesquisaDeAlunos(this);
        if (!rgm.isEmpty())
            campos_.rgm->setText(rgm);
    });
    // The log line is written before the run, so an attempt that is refused or fails is logged
    // too. A direct call of Gerar() writes none.
    connect(btGerar_, &QPushButton::clicked, this, [this] {
        GravaLog(linhaDoLog(), arquivoDeLog(), sessao().PainelDeLog);
        Gerar();
    });
    connect(btRemessa_, &QPushButton::clicked, this, &TFrm_GERACAO_CARNE_COBREBEM_Unit::Remessa);
    connect(btBoleto_, &QPushButton::clicked, this, &TFrm_GERACAO_CARNE_COBREBEM_Unit::Boleto);
    connect(btRetorno, &QPushButton::clicked, this, [this] {
        const QString arquivo =
            QFileDialog::getOpenFileName(this, windowTitle(), QDir::currentPath(), QStringLiteral("Arquivos Retornos (*.ret)"));
        // The name is empty when the user cancels the file dialog.
        if (!arquivo.isEmpty())
            Retorno(arquivo);
    });
    // Closes through reject, so that the question about titles not yet stored is asked here as
    // well.
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    ui::escFecha(this);
    botoes();
}

// While documents wait, only the two ways of emitting them are open. Gerar is off because another
// run would replace the list and lose them.
void TFrm_GERACAO_CARNE_COBREBEM_Unit::botoes()
{
    const bool comDocumentos = !documentos_.isEmpty();
    btGerar_->setEnabled(!comDocumentos);
    btRemessa_->setEnabled(comDocumentos);
    btBoleto_->setEnabled(comDocumentos);
    // The documents are numbered from the account they were generated for.
    dbgCtc_->setEnabled(!comDocumentos);
}

// The waiting titles exist only in memory, so closing drops them. Answering no returns without
// calling the base class and the window stays open; with an empty list it closes without asking.
// Qt also comes here when the window is closed by its frame.
void TFrm_GERACAO_CARNE_COBREBEM_Unit::reject()
{
    if (!documentos_.isEmpty()
        && !ui::pergunta(kAtencao, QStringLiteral("%1 título(s) dos alunos da remessa ainda não foram gravados: são gravados com "
                                                  "seus nossos números pela \"Remessa\" ou pelo \"Boleto\". Fechar sem "
                                                  "gravá-los?")
                                       .arg(documentos_.size())))
        return;
    QDialog::reject();
}

// Returns 0 when no row is current, where currentRow gives -1; callers treat that as no account.
int TFrm_GERACAO_CARNE_COBREBEM_Unit::chaveDaConta() const
{
    const int linha = dbgCtc_->currentRow();
    return linha >= 0 && linha < chaves_.size() ? chaves_[linha] : 0;
}

QString TFrm_GERACAO_CARNE_COBREBEM_Unit::linhaDoLog() const
{
    return billing::linhaDoLogDaGeracao(campos_, QStringLiteral(" "), QString());
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Gerar()
{
    if (chaveDaConta() <= 0) {
        ui::avisa(kAtencao, QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    bank::PedidoCobreBem p;
    p.unidade = sessao().UnidadeAtual;
    billing::leCampos(campos_, p);
    // Falls back to the year read from the fields, so leCampos has to run before this line.
    p.anoPrincipal = sessao().AnoLetivo.isEmpty() ? p.ano : sessao().AnoLetivo;
    p.demonstrativo = ed_Demonstrativo_->toPlainText();
    p.instrucoes = ed_InstrucoesCaixa_->toPlainText();
    p.chaveConta = chaveDaConta();
    p.banco = bancos_.value(dbgCtc_->currentRow());
    const auto progresso = billing::progressoDaGeracao(campos_.atual, campos_.progresso);
    const bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p, progresso);
    campos_.registros->setText(QStringLiteral(" Registros:") + QString::number(r.alunos));
    // A failed run leaves documentos_ and the buttons as they were.
    if (!r.certo) {
        ui::avisa(kAtencao, r.erro);
        return;
    }
    documentos_ = r.documentos;
    // Kept together with the documents, because they must be emitted for the account they were
    // numbered from.
    contaDosDocumentos_ = p.chaveConta;
    // Called before the early returns below, so the buttons match the new list whatever message
    // follows.
    botoes();
    if (r.semAlunos) {
        // Nothing to bill: the run gave no title and says so.
        campos_.atual->setText(QStringLiteral("Nenhum título gerado."));
        ui::avisa(kAtencao, billing::mensagemSemAlunos(r.foraDaMatricula));
        return;
    }
    const QString naoGerados =
        billing::listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.semValor)
        + billing::listaDeAlunosSemTitulo(billing::kJaTemOTitulo, r.comTitulo)
        + billing::listaDeAlunosSemTitulo(billing::kCobradosEmOutraUnidade, r.cobradosEmOutraUnidade)
        + billing::listaDeAlunosSemTitulo(billing::kSemCobrancaNestaUnidade, r.foraDaMatricula);
    // What "Gerar" stored, and what waits for the slips or the file.
    QString gravados = QStringLiteral("%1 título(s) gravado(s).").arg(r.gravados);
    if (!r.documentos.isEmpty())
        gravados += QStringLiteral(" %1 título(s) dos alunos da remessa serão gravados com seus nossos números pela "
                                   "\"Remessa\" ou pelo \"Boleto\".")
                        .arg(r.documentos.size());
    // True only when nothing was stored and nothing waits; documents waiting for emission count as
    // a result.
    const bool nenhum = r.gravados == 0 && r.documentos.isEmpty();
    // A run that leaves nobody out shows no dialog: with 40 titles stored and 3 waiting, only the
    // status text reports both numbers.
    if (!naoGerados.isEmpty() || nenhum)
        ui::avisa(kAtencao, gravados + naoGerados);
    // Students without a due day are reported last, and the return keeps the final status text
    // from overwriting their count.
    if (!r.semTitulo.isEmpty()) {
        campos_.atual->setText(gravados + QStringLiteral(" %1 aluno(s) ficaram sem título.").arg(r.semTitulo.size()));
        ui::avisa(kAtencao, QStringLiteral("Estes alunos não têm dia de vencimento próprio (ALUDATVEN) e ficaram sem título; "
                                           "informe o dia no cadastro do aluno e gere de novo:\n")
                                + r.semTitulo.join(QLatin1Char('\n')));
        return;
    }
    campos_.atual->setText(nenhum ? QStringLiteral("Nenhum título gerado.")
                                  : r.documentos.isEmpty() ? QStringLiteral("Registros gravados com sucesso.") : gravados);
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Remessa()
{
    // The button is off in this state, but the method is public and can be called directly.
    if (documentos_.isEmpty()) {
        botoes();
        return;
    }
    const auto arquivo = billing::arquivoDeRemessaDaGeracao(QDate::currentDate());
    // Without a file name nothing has been emitted, and the documents go on waiting.
    if (!arquivo)
        return;
    QString erro;
    // With a path and no account object this call produces the remittance file. On failure the
    // list is kept, so the user can try again or choose the slips instead.
    if (!bank::emiteDocumentos(contaDosDocumentos_, documentos_, *arquivo, QDate::currentDate(), nullptr, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    ui::informa(kAtencao, QStringLiteral("ARQUIVO DE REMESSA GERADO !!!"));
    documentos_.clear();
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Boleto()
{
    if (documentos_.isEmpty()) {
        botoes();
        return;
    }
    boleto::TContaCorrente conta;
    QString erro;
    // The same call as in Remessa, but with an empty path and an account object to receive what is
    // printed below.
    if (!bank::emiteDocumentos(contaDosDocumentos_, documentos_, QString(), QDate::currentDate(), &conta, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // A false result with an empty error text passes without a message.
    if (!conta.imprime(&erro) && !erro.isEmpty())
        ui::erro(QStringLiteral("Erro"), erro);
    // Emptied even when printing fails, because emiteDocumentos has already succeeded by then;
    // keeping the list would let the same titles be emitted a second time.
    documentos_.clear();
    botoes();
}

void TFrm_GERACAO_CARNE_COBREBEM_Unit::Retorno(const QString& arquivo)
{
    // Uses the account selected now, not contaDosDocumentos_. The two agree while documents wait,
    // since the grid is locked then.
    const auto conta = boleto::leContaDeBoletos(chaveDaConta());
    if (!conta) {
        ui::avisa(kAtencao, QStringLiteral("Selecione a conta corrente na lista."));
        return;
    }
    // An empty school year becomes 0 here, as toInt gives 0 for text that is no number.
    boleto::LeitorDeOcorrencias lido(*conta, arquivo, sessao().AnoLetivo.toInt());
    // The file must have been read without error before any settlement starts.
    if (!lido.certo()) {
        ui::erro(QStringLiteral("Erro"), lido.erro());
        return;
    }
    // The bank and the agreement key come from the selected account, so the user must pick the
    // account the file belongs to.
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetornoDaGeracao(lido, sessao().UnidadeAtual, arquivo, conta->Banco,
                                                                     conta->chaveDoConvenio());
    if (!r.certo) {
        ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    ui::informa(kAtencao, QStringLiteral("Pagamentos Carregados"));
}

