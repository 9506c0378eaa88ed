/*
 * Runs a listing window's cycle from search to output. The subclass supplies the query in busca()
 * and the page in imprime(); the row count that busca() returns decides whether the output buttons
 * appear. After rows are found the search button stays disabled until an output runs or a field
 * change calls invalida(), so the rows printed belong to the fields on screen. Either output ends
 * the cycle, and a new search must come before the next one.
 */
#include "events/JanelaDeListagem.h"

#include "events/Contexto.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

JanelaDeListagem::JanelaDeListagem(QWidget* dono, const QString& objeto, const QString& titulo, const Botoes& b)
    : QDialog(dono)
{
    setObjectName(objeto);
    setWindowTitle(titulo);
    unidade_ = eventos::unidadeDaJanela();
    ano_ = eventos::anoDaJanela();
    auto* corpo = new QVBoxLayout(this);
    campos_ = new QGridLayout;
    corpo->addLayout(campos_);
    auto* linha = new QHBoxLayout;
    auto botao = [linha](const char* texto, const char* nome) {
        auto* p = new QPushButton(QString::fromUtf8(texto));
        p->setObjectName(QString::fromLatin1(nome));
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in a search
        // field would press it.
        p->setAutoDefault(false);
        linha->addWidget(p);
        return p;
    };
    botaoBuscar = botao(b.textoBuscar, b.buscar);
    botaoVisualizar = botao(b.textoVisualizar, b.visualizar);
    botaoImprimir = botao(b.textoImprimir, b.imprimir);
    linha->addStretch();
    botaoSair = botao("Sair", b.sair);
    corpo->addLayout(linha);
    corpo->addStretch();
    connect(botaoBuscar, &QPushButton::clicked, this, &JanelaDeListagem::executar);
    connect(botaoVisualizar, &QPushButton::clicked, this, &JanelaDeListagem::visualizar);
    connect(botaoImprimir, &QPushButton::clicked, this, &JanelaDeListagem::imprimir);
    connect(botaoSair, &QPushButton::clicked, this, &QDialog::close);
    // Inside the constructor this virtual call reaches this class's version, not a subclass
    // override, and it needs both output buttons already created.
    mostraSaidas(false);
    if (b.teclasF)
        ui::teclasDeRelatorio(this, botaoBuscar, botaoVisualizar, botaoImprimir);
}

void JanelaDeListagem::mostraSaidas(bool sim)
{
    botaoVisualizar->setVisible(sim);
    botaoImprimir->setVisible(sim);
}

void JanelaDeListagem::invalida()
{
    mostraSaidas(false);
    botaoBuscar->setEnabled(true);
}

void JanelaDeListagem::executar()
{
    botaoBuscar->setEnabled(false);
    motivoDaFalha_.clear();
    const int linhas = busca();
    if (linhas > 0) {
        mostraSaidas(true);
        return;
    }
    mostraSaidas(false);
    botaoBuscar->setEnabled(true);
    // kRecusada matches neither test and ends in silence, because busca() has already told the
    // user.
    if (linhas == 0)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
    else if (linhas == kFalhou)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os registros.")
                                             + (motivoDaFalha_.isEmpty() ? QString() : QLatin1Char('\n') + motivoDaFalha_));
}

int JanelaDeListagem::falhou(const QString& motivo)
{
    motivoDaFalha_ = motivo;
    return kFalhou;
}

void JanelaDeListagem::saida(bool visualiza)
{
    // The window is reset before the job starts, so the same result cannot be sent out twice.
    botaoBuscar->setEnabled(true);
    mostraSaidas(false);
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(visualiza);
    t.abre();
    imprime(t);
    t.fecha();
}

void JanelaDeListagem::visualizar() { saida(true); }

void JanelaDeListagem::imprimir() { saida(false); }

