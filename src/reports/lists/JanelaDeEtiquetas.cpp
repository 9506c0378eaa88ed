/*
 * Runs the label windows from filters to output. Execute collects the boxes into a filter, asks
 * the derived window for the labels and keeps them, and the two output buttons appear only when
 * there are some. Viewing or printing lays out the labels kept, without a new selection, and hides
 * the buttons again, so a further output needs another Execute.
 */
#include "reports/lists/JanelaDeEtiquetas.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/report/Relatorio.h"
#include "db/Rgm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

JanelaDeEtiquetas::JanelaDeEtiquetas(const QString& classe, const QString& titulo, etiquetas::Folha folha, QWidget* dono)
    : JanelaDeLista(classe, titulo, dono), folha_(folha)
{
    ano_ = combo(QStringLiteral("anoBox"), listas::anos(2000, 2010));
    // The combo starts with nothing selected, so the year is set as edit text, which also works
    // for a year outside the listed range.
    ano_->setEditText(contexto_.ano);
    serie_ = combo(QStringLiteral("SerBox"), {});
    turma_ = combo(QStringLiteral("TURBOX"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    rgm_ = caixa(QStringLiteral("ERGM"), 5);
    campo(QStringLiteral("ANO LETIVO:"), ano_);
    campo(QStringLiteral("SÉRIE:"), serie_);
    campo(QStringLiteral("TURMA"), turma_);
    campo(QStringLiteral("RGM:"), rgm_);
    auto* executar = botao(QStringLiteral("Execute"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTER1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINTER2"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("btSair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({executar, visualizar_, imprimir_, sair});
    // The selection is a pure virtual method of the derived window, so it may run from a click but
    // not from this constructor, when that part of the object does not exist yet.
    connect(executar, &QPushButton::clicked, this, &JanelaDeEtiquetas::executa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces the choices without losing what the user typed. Filling an empty combo selects its
// first item, so the selection is cleared before the saved text is put back.
void JanelaDeEtiquetas::carregaSeries(const QStringList& series)
{
    const QString atual = serie_->currentText();
    serie_->clear();
    serie_->addItems(series);
    serie_->setCurrentIndex(-1);
    serie_->setEditText(atual);
}

void JanelaDeEtiquetas::executa()
{
    etiquetas::Filtros f;
    f.unidade = contexto_.unidadeAtual;
    f.ano = ano_->currentText();
    f.serie = serie_->currentText();
    f.turma = turma_->currentText();
    // A disabled RGM box leaves that filter empty whatever text it holds. The adjusted text is
    // written back first, so the box shows what the search used.
    if (rgm_->isEnabled()) {
        rgm_->setText(etiquetas::caixaDeRgm(rgm_->text()));
        f.rgm = db::rgmComCincoDigitos(rgm_->text());
    }
    const auto selecionadas = seleciona(f);
    // A failure empties the list, so labels of an earlier search cannot be printed under the new
    // filters.
    etiquetas_ = selecionadas ? *selecionadas : QList<etiquetas::Etiqueta>{};
    ui::mostraSeFalhou(selecionadas);
    visualizar_->setVisible(!etiquetas_.isEmpty());
    imprimir_->setVisible(!etiquetas_.isEmpty());
}

void JanelaDeEtiquetas::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    r.setTitulo(windowTitle());
    listas::montaEtiquetas(r, etiquetas::folhaDeTresColunas(folha_), etiquetas_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
