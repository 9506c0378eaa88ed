/*
 * Lets the user search for bank return files, choose which to process and have them read one after
 * another. Paths move between two lists, found on the left and to process on the right, and each
 * reading button runs its own function over the right-hand list. A file that was recorded is then
 * renamed as processed, while a failed one keeps its name. The bank-specific constructor is a
 * ready-made case of the general one, which takes its texts, mask and readings from a Modelo.
 */
#include "bank/JanelaDeRetorno.h"

#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai, const QString& dica = {})
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Buttons in a QDialog are auto-default otherwise, and Enter in the mask box would press one
    // of them.
    b->setAutoDefault(false);
    b->setToolTip(dica);
    return b;
}

}  // namespace

// Delegates with a model of a single reading, "Executar", and the bank's default mask. The bank is
// captured by value because the function is called long after this constructor has returned.
JanelaDeRetorno::JanelaDeRetorno(cnab::BancoDoRetorno banco, const QString& titulo, const QString& rotuloDoStatus,
                                 QWidget* dono)
    : JanelaDeRetorno(Modelo{titulo,
                             rotuloDoStatus,
                             bank::mascaraPadrao(banco),
                             {Leitura{QStringLiteral("Executar"), QStringLiteral("sbEXECUTAR"), {},
                                      [banco](const QString& caminho, const ContextoDaSessao& contexto) {
                                          return bank::processaArquivoDeRetorno(caminho, banco, contexto);
                                      }}}},
                      dono)
{
}

JanelaDeRetorno::JanelaDeRetorno(const Modelo& modelo, QWidget* dono) : QDialog(dono), modelo_(modelo)
{
    setWindowTitle(modelo.titulo);
    // Taken once when the window opens; every file processed in it is recorded under this same
    // context.
    contexto_ = contextoDaSessao();

    auto* busca = new QGroupBox(QStringLiteral("Busca"), this);
    mascara_ = new QLineEdit(modelo.mascara, busca);
    mascara_->setObjectName(QStringLiteral("ed_PATH_ORIGEM"));
    auto* checa = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"), busca, QStringLiteral("Execute a busca dos arquivos."));
    auto* fecha = botao(QStringLiteral("Fechar"), QStringLiteral("SpeedButton6"), busca);
    auto* linhaDaBusca = new QHBoxLayout(busca);
    linhaDaBusca->addWidget(mascara_, 1);
    linhaDaBusca->addWidget(checa);
    linhaDaBusca->addWidget(fecha);

    encontrados_ = new QListWidget(this);
    encontrados_->setObjectName(QStringLiteral("LB1"));
    aProcessar_ = new QListWidget(this);
    aProcessar_->setObjectName(QStringLiteral("LB2"));
    auto* paraDireita = botao(QStringLiteral(">"), QStringLiteral("SB1"), this);
    auto* paraEsquerda = botao(QStringLiteral("<"), QStringLiteral("SB2"), this);
    todosParaDireita_ = botao(QStringLiteral(">>"), QStringLiteral("SB3"), this);
    todosParaEsquerda_ = botao(QStringLiteral("<<"), QStringLiteral("SB4"), this);
    auto* limpa = botao(QStringLiteral("Limpar"), QStringLiteral("SB5"), this, QStringLiteral("Limpar os combos"));
    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    for (auto* b : {paraDireita, paraEsquerda, todosParaDireita_, todosParaEsquerda_, limpa})
        botoes->addWidget(b);
    for (const Leitura& leitura : modelo_.leituras) {
        auto* executa = botao(leitura.texto, leitura.nome, this, leitura.dica);
        botoes->addWidget(executa);
        // The reading is captured by value, so each button keeps its own after the loop variable
        // is gone.
        connect(executa, &QPushButton::clicked, this, [this, leitura] { executar(leitura); });
    }
    botoes->addStretch();
    auto* listas = new QHBoxLayout;
    listas->addWidget(encontrados_, 1);
    listas->addLayout(botoes);
    listas->addWidget(aProcessar_, 1);

    auto* painel = new QGroupBox(modelo.rotuloDoStatus, this);
    status_ = new QLabel(painel);
    status_->setObjectName(QStringLiteral("pControle"));
    (new QVBoxLayout(painel))->addWidget(status_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("CAMINHO DE ORIGEM DOS ARQUIVOS"), this));
    layout->addWidget(busca);
    layout->addLayout(listas, 1);
    layout->addWidget(painel);

    connect(checa, &QPushButton::clicked, this, [this] { ListaArquivosRetorno(mascara_->text()); });
    connect(fecha, &QPushButton::clicked, this, &QDialog::reject);
    connect(paraDireita, &QPushButton::clicked, this, [this] { moveSelecionado(encontrados_, aProcessar_); });
    connect(paraEsquerda, &QPushButton::clicked, this, [this] { moveSelecionado(aProcessar_, encontrados_); });
    connect(todosParaDireita_, &QPushButton::clicked, this, [this] {
        moveTodos(encontrados_, aProcessar_);
        todosParaDireita_->setEnabled(false);
        todosParaEsquerda_->setEnabled(true);
    });
    connect(todosParaEsquerda_, &QPushButton::clicked, this, [this] {
        moveTodos(aProcessar_, encontrados_);
        todosParaDireita_->setEnabled(true);
        todosParaEsquerda_->setEnabled(false);
    });
    connect(limpa, &QPushButton::clicked, this, [this] {
        encontrados_->clear();
        aProcessar_->clear();
    });
    ui::escFecha(this);
}

void JanelaDeRetorno::ListaArquivosRetorno(const QString& mascara)
{
    // Without this option a new search adds its results to those already listed.
    if (modelo_.buscaEsvaziaAsListas) {
        encontrados_->clear();
        aProcessar_->clear();
    }
    // Shown with the platform's separators; executar turns them back before opening the files.
    for (const QString& caminho : bank::listaArquivosRetorno(mascara))
        encontrados_->addItem(QDir::toNativeSeparators(caminho));
}

void JanelaDeRetorno::moveSelecionado(QListWidget* de, QListWidget* para)
{
    // The current row is -1 when nothing is selected.
    const int linha = de->currentRow();
    if (linha < 0)
        return;
    // takeItem gives up ownership of the item and addItem passes it to the other list, so nothing
    // is copied or freed.
    para->addItem(de->takeItem(linha));
}

void JanelaDeRetorno::moveTodos(QListWidget* de, QListWidget* para)
{
    // Taking row 0 each time moves the next item up, which keeps the order and ends when the list
    // is empty. Blank items are deleted here because no list owns them after takeItem.
    while (de->count() > 0) {
        QListWidgetItem* item = de->takeItem(0);
        if (item->text().trimmed().isEmpty())
            delete item;
        else
            para->addItem(item);
    }
}

// Processes the files in list order, and a failure in one does not stop the rest. The list is
// emptied at the end whatever the outcome, so a failed file has to be searched for again.
void JanelaDeRetorno::executar(const Leitura& leitura)
{
    const QString atencao = QStringLiteral("Atenção");
    status_->clear();
    QStringList arquivos;
    for (int i = 0; i < aProcessar_->count(); ++i)
        arquivos << QDir::fromNativeSeparators(aProcessar_->item(i)->text());
    for (const QString& caminho : arquivos) {
        // Passes over entries that no longer exist. If a path is listed twice, for instance, the
        // first pass renames the file and the second finds nothing to read.
        if (caminho.trimmed().isEmpty() || !QFileInfo(caminho).isFile())
            continue;
        status_->setText(QDir::toNativeSeparators(caminho));
        // Lets the status label repaint before the reading blocks the window, while holding back
        // clicks and keys so that no second run can start in the middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const bank::ResultadoDoArquivo r = leitura.le(caminho, contexto_);
        // The reading recorded nothing, so the file is not renamed and can still be found by a
        // later search.
        if (!r.gravado) {
            ui::erro(atencao, r.erro);
            continue;
        }
        // Only noted here, so that the notice appears once after the loop instead of once per
        // file.
        if (r.desconhecidos > 0)
            desconhecidoRegistrado_ = true;
        if (!r.avisos.isEmpty())
            ui::avisa(atencao, QStringLiteral("Arquivo %1:\n").arg(QDir::toNativeSeparators(caminho)) + r.avisos.join(QLatin1Char('\n')));
        QString erro;
        // Renaming comes after the recording: done earlier, it would take a file out of the search
        // even if its reading then failed. A failure here does not undo what was recorded, so it
        // is only reported.
        if (!bank::renomeiaProcessado(caminho, &erro, modelo_.prefixoDoProcessado))
            ui::erro(atencao, QStringLiteral("As baixas do arquivo %1 foram gravadas, mas ele não pôde ser renomeado para %2 (%3). "
                                             "Ele voltará a aparecer na busca.")
                                  .arg(QDir::toNativeSeparators(caminho),
                                       QDir::toNativeSeparators(bank::nomeDeProcessado(caminho, modelo_.prefixoDoProcessado)),
                                       erro));
    }
    aProcessar_->clear();
    if (desconhecidoRegistrado_)
        ui::informa(atencao, QStringLiteral("Existe nosso número desconhecido."));
    status_->clear();
}

