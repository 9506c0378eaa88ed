/*
 * Runs a class list in two steps: a search that reads the students, then a preview built from
 * them. The search stores the boxes it read in escolhas_ and the students in alunos_, and the
 * preview works from these two alone, so boxes changed in between do not alter it. The preview
 * button is the guard between the steps: it appears after a search that worked and goes away when
 * used.
 */
#include "reports/lists/Tlista_classe_fina.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tlista_classe_fina::Tlista_classe_fina(QWidget* dono)
    : JanelaDeLista(QStringLiteral("Tlista_classe_fina"), QStringLiteral("Lista de Classe - Financeiro"), dono)
{
    // The launcher opens it on the long page under the Dorv edition.
    papel_ = (sessao().OpcaoAtual == 10 && sessao().TipoEscola == 5) ? QSizeF(210, 297) : QSizeF(215.9, 279.4);
    auto* escopos = new QHBoxLayout;
    // The group keeps the three scope buttons exclusive among themselves, apart from the Receitas
    // and Descontos pair created below.
    auto* grupoEscopo = new QButtonGroup(this);
    geral_ = radio(QStringLiteral("GERAL"), QStringLiteral("rbGeral"));
    serieR_ = radio(QStringLiteral("SÉRIE"), QStringLiteral("rbSerie"));
    turmaR_ = radio(QStringLiteral("TURMA"), QStringLiteral("rbTurma"));
    for (QRadioButton* r : {geral_, serieR_, turmaR_}) {
        grupoEscopo->addButton(r);
        escopos->addWidget(r);
        // A change of scope also toggles the button being left, so only the one switched on
        // updates the fields.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                escolheEscopo();
        });
    }
    corpo()->insertLayout(0, escopos);
    ano_ = combo(QStringLiteral("ANOBOX"), listas::anos(1995, 2005));
    ano_->setEditText(contexto_.ano);
    serie_ = combo(QStringLiteral("SERBOX"), listas::seriesDaUnidade(contexto_.unidadeDoCaption));
    turma_ = combo(QStringLiteral("TURBOX"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    // Both boxes start disabled and are opened by escolheEscopo once a scope that needs them is
    // chosen.
    serie_->setEnabled(false);
    turma_->setEnabled(false);
    campo(QStringLiteral("ANO:"), ano_);
    campo(QStringLiteral("SÉRIE:"), serie_);
    campo(QStringLiteral("TURMA:"), turma_);
    auto* valores = new QHBoxLayout;
    receitas_ = radio(QStringLiteral("Receitas"), QStringLiteral("rbReceitas"));
    descontos_ = radio(QStringLiteral("Descontos"), QStringLiteral("rbDescontos"));
    descontos_->setChecked(true);
    valores->addWidget(receitas_);
    valores->addWidget(descontos_);
    corpo()->addLayout(valores);
    semValor_ = marca(QStringLiteral("Não Mostrar Valor ?"), QStringLiteral("cbSemValor"));
    rg_ = marca(QStringLiteral("RG"), QStringLiteral("cbRG"));
    transferidos_ = marca(QStringLiteral("Exibe transferidos"), QStringLiteral("cbTransferidos"));
    for (QCheckBox* c : {semValor_, rg_, transferidos_})
        corpo()->addWidget(c);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("sbSair"));
    visualizar_->hide();
    linhaDeBotoes({buscar, visualizar_, fechar});
    connect(buscar, &QPushButton::clicked, this, &Tlista_classe_fina::busca);
    connect(visualizar_, &QPushButton::clicked, this, &Tlista_classe_fina::visualiza);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tlista_classe_fina::escolheEscopo()
{
    // A class is picked within a grade, so TURMA opens both boxes, SÉRIE only the grade and GERAL
    // neither.
    serie_->setEnabled(serieR_->isChecked() || turmaR_->isChecked());
    turma_->setEnabled(turmaR_->isChecked());
    if (geral_->isChecked())
        ano_->setFocus();
    else
        serie_->setFocus();
}

// Reads from the stored choices and not from the widgets, so busca and visualiza get the same
// options from the same search.
listaDeClasse::Opcoes Tlista_classe_fina::opcoes(const ui::EscolhasDaBusca& e) const
{
    listaDeClasse::Opcoes o;
    // With none of the three buttons marked the scope is Nenhum, not a silent GERAL.
    o.escopo = e.marcada(geral_)    ? listaDeClasse::Escopo::Geral
        : e.marcada(serieR_)        ? listaDeClasse::Escopo::Serie
        : e.marcada(turmaR_)        ? listaDeClasse::Escopo::Turma
                                    : listaDeClasse::Escopo::Nenhum;
    o.ano = e.texto(ano_);
    o.serie = e.texto(serie_);
    o.turma = e.texto(turma_);
    o.receitas = e.marcada(receitas_);
    o.rg = e.marcada(rg_);
    o.exibeTransferidos = e.marcada(transferidos_);
    o.semValor = e.marcada(semValor_);
    return o;
}

void Tlista_classe_fina::busca()
{
    escolhas_ = ui::EscolhasDaBusca(this);
    const auto alunos = listaDeClasse::alunos(contexto_.unidadeDoCaption, opcoes(escolhas_));
    // A failed search hides the button. This matters because escolhas_ is already new while
    // alunos_ still holds the earlier students, and the two must not be previewed together.
    visualizar_->setVisible(bool(alunos));
    if (ui::mostraSeFalhou(alunos))
        return;
    alunos_ = *alunos;
}

void Tlista_classe_fina::visualiza()
{
    // Each search gives one preview; another needs a new search.
    visualizar_->hide();
    const listaDeClasse::Opcoes o = opcoes(escolhas_);
    relatorio::Relatorio r;
    listaDeClasse::monta(r, listaDeClasse::linhas(alunos_, o), o, contexto_, papel_);
    r.visualiza(this);
}
