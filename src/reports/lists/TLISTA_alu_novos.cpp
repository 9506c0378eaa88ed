/*
 * Finds the new students of the context's year and prints them through a text print job. busca
 * runs the query and keeps the rows in novos_; imprime prints those kept rows without querying
 * again. The print button is the guard between them: it appears only after a search succeeds and
 * goes away when printing starts.
 */
#include "reports/lists/TLISTA_alu_novos.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/NovosEResumo.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QPushButton>

TLISTA_alu_novos::TLISTA_alu_novos(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TLISTA_alu_novos"), QStringLiteral("Alunos Novos"), dono)
{
    auto* ano = combo(QStringLiteral("ANOBOX"), listas::anos(1995, 2005));
    ano->setEditText(contexto_.ano);
    campo(QStringLiteral("ANO:"), ano);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINTA"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("sbSair"));
    imprimir_->hide();
    linhaDeBotoes({buscar, imprimir_, sair});
    connect(buscar, &QPushButton::clicked, this, &TLISTA_alu_novos::busca);
    connect(imprimir_, &QPushButton::clicked, this, &TLISTA_alu_novos::imprime);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TLISTA_alu_novos::busca()
{
    bool ok = false;
    // Blank or non-numeric text, such as "20a6", leaves ok false and stops the search before the
    // query, with novos_ unchanged.
    const int ano = contexto_.ano.trimmed().toInt(&ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Ano Letivo inválido."));
        return;
    }
    const auto novos = ui::lidoOuAvisa(novosEResumo::alunosNovos(contexto_.unidadeDoCaption, ano));
    if (!novos)
        return;
    novos_ = *novos;
    imprimir_->show();
}

void TLISTA_alu_novos::imprime()
{
    // Hidden before the job starts, so each printout needs a fresh Buscar.
    imprimir_->hide();
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(true);
    t.abre();
    novosEResumo::imprimeAlunosNovos(t, novos_, contexto_.ano.trimmed().toInt(), contexto_.nomeDaEscola);
    t.fecha();
}
