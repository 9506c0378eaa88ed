/*
 * Lists students by their responsible in three column layouts that share one window and differ by
 * irmaos::Colunas. Each public constructor passes its class name, title and layout to the
 * protected one. pesquisa stores the rows, the year used and whether the query answered, and saida
 * builds the report from those. disponibiliza is the one place that switches the output buttons on
 * or off.
 */
#include "reports/lists/TRel_Responsavel_Aluno_Unit.h"
#include "platform/ui/AvisoDeFalha.h"
#include "app/CaixaDeSeries.h"

#include <QComboBox>
#include <QPushButton>

TRel_Responsavel_Aluno_Unit::TRel_Responsavel_Aluno_Unit(QWidget* dono)
    : TRel_Responsavel_Aluno_Unit(QStringLiteral("TRel_Responsavel_Aluno_Unit"), QStringLiteral("Relação de  Responsaveis"),
                                  irmaos::Colunas::Base, dono)
{
}

Tlista_respon::Tlista_respon(QWidget* dono)
    : TRel_Responsavel_Aluno_Unit(QStringLiteral("Tlista_respon"), QStringLiteral("Relação de  Responsaveis"),
                                  irmaos::Colunas::Serie, dono)
{
}

TRel_Responsavel_AlunoMensalidade_Unit::TRel_Responsavel_AlunoMensalidade_Unit(QWidget* dono)
    : TRel_Responsavel_Aluno_Unit(QStringLiteral("TRel_Responsavel_AlunoMensalidade_Unit"),
                                  QStringLiteral("Relação de  Alunos por Responsaveis c/ % Desconto e Mensalidade"),
                                  irmaos::Colunas::Mensalidade, dono)
{
}

TRel_Responsavel_Aluno_Unit::TRel_Responsavel_Aluno_Unit(const QString& classe, const QString& titulo,
                                                         irmaos::Colunas colunas, QWidget* dono)
    : JanelaDeLista(classe, titulo, dono), colunas_(colunas)
{
    // The list is empty, so the year is the edit text set below or whatever the user types over
    // it.
    ano_ = combo(QStringLiteral("ANOBOX"), {});
    ano_->setEditText(contexto_.ano);
    QStringList codigos;
    // The codes are trimmed because the box text goes into the search filter as it stands.
    for (const QString& serie : seriesParaJanela({}, db::OrdemDasSeries::Codigo))
        codigos << serie.trimmed();
    serie_ = combo(QStringLiteral("SERBOX"), codigos);
    QStringList letras = listas::letras(QLatin1Char('A'), QLatin1Char('V'));
    letras << QStringLiteral("X") << QStringLiteral("Y") << QStringLiteral("W") << QStringLiteral("Z");
    turma_ = combo(QStringLiteral("TURBOX"), letras);
    campo(QStringLiteral("ANO:"), ano_);
    campo(QStringLiteral("SÉRIE:"), serie_);
    campo(QStringLiteral("TURMA:"), turma_);
    auto* pesquisar = botao(QStringLiteral("Pesquisar"), QStringLiteral("sbPesquisar1"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("sbPrinter1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("sbPrinter2"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("sbFechar1"));
    linhaDeBotoes({pesquisar, visualizar_, imprimir_, fechar});
    // Needs both buttons and colunas_ to be set already, so it comes after they are created.
    disponibiliza(false);
    connect(pesquisar, &QPushButton::clicked, this, &TRel_Responsavel_Aluno_Unit::pesquisa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TRel_Responsavel_Aluno_Unit::disponibiliza(bool sim)
{
    // This list keeps its buttons in place and only greys them.
    if (colunas_ == irmaos::Colunas::Serie) {
        visualizar_->setEnabled(sim);
        imprimir_->setEnabled(sim);
    } else {
        visualizar_->setVisible(sim);
        imprimir_->setVisible(sim);
    }
}

void TRel_Responsavel_Aluno_Unit::pesquisa()
{
    // Switched off first, so that rows of an earlier search are not offered if this one fails or
    // finds nothing.
    disponibiliza(false);
    // The year is kept for the report, which must name the year searched even if the box is edited
    // later.
    anoDaBusca_ = ano_->currentText();
    irmaos::FiltroDeResponsaveis f{contexto_.unidadeAtual, anoDaBusca_, serie_->currentText(), turma_->currentText()};
    const auto linhas = irmaos::alunosPorResponsavel(f, colunas_);
    linhas_ = linhas ? *linhas : listas::Linhas{};
    // Tells a refused query from one that answered with no rows, since linhas_ is empty in both
    // cases.
    buscou_ = bool(linhas);
    ui::mostraSeFalhou(linhas);
    disponibiliza(!linhas_.isEmpty());
}

void TRel_Responsavel_Aluno_Unit::saida(bool visualizar)
{
    if (!buscou_ || linhas_.isEmpty())
        return;
    // The Serie layout leaves its buttons enabled, so the same list can be output again. The other
    // two need a new search after each output.
    if (colunas_ != irmaos::Colunas::Serie)
        disponibiliza(false);
    relatorio::Relatorio r;
    irmaos::montaAlunosPorResponsavel(r, linhas_, colunas_, anoDaBusca_, contexto_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
