/*
 * Builds a small dialog that asks for a school year and shows or prints the list of siblings for
 * it. Both output buttons go through saida, which reads the rows afresh on each click, so nothing
 * is kept between two reports.
 */
#include "reports/lists/Tlista_IRMAO.h"
#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Mensagens.h"

#include "reports/lists/Irmaos.h"

#include <QComboBox>
#include <QPushButton>

Tlista_IRMAO::Tlista_IRMAO(QWidget* dono) : JanelaDeLista(QStringLiteral("Tlista_IRMAO"), QStringLiteral("LISTAS DE CLASSE"), dono)
{
    ano_ = combo(QStringLiteral("ANOBOX"), listas::anos(1995, 2005));
    // Sets the text rather than an index, so the context's year need not be among the entries.
    ano_->setEditText(contexto_.ano);
    campo(QStringLiteral("ANO:"), ano_);
    auto* visualizar = botao(QStringLiteral("Visualizar"), QStringLiteral("sbPrinter1"));
    auto* imprimir = botao(QStringLiteral("Imprimir"), QStringLiteral("sbPrinter2"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("sbFechar1"));
    linhaDeBotoes({visualizar, imprimir, fechar});
    connect(visualizar, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir, &QPushButton::clicked, this, [this] { saida(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tlista_IRMAO::saida(bool visualizar)
{
    const QString ano = ano_->currentText();
    // A null result ends here with no report; a read that worked but found nobody is told apart
    // below.
    const auto linhas = ui::lidoOuAvisa(irmaos::listaPorIrmaos(contexto_.unidadeDoCaption, ano));
    if (!linhas)
        return;
    if (linhas->isEmpty()) {
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhuma família tem dois ou mais alunos matriculados no ano letivo ")
                                                 + ano.trimmed() + QLatin1Char('.'));
        return;
    }
    relatorio::Relatorio r;
    irmaos::montaListaPorIrmaos(r, *linhas, ano, contexto_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
