/*
 * Searches the students of a series and class, then prints those of the ticked enrolment types on
 * text pages. executa() snapshots the boxes and reads the students; saida() takes the types from
 * that snapshot and prints. The search button is switched off by a search and comes back when a
 * filter is touched or an output is taken.
 */
#include "reports/lists/TRel_Bolsista_Quelm.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/Bolsistas.h"
#include "platform/textprint/Trabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The first letter of each entry is its type code. It also forms the checkbox name, and saida()
// finds it by the position of the box in tipos_, so the order here and there must match.
const QStringList kTipos{QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                         QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                         QStringLiteral("T - Transferido")};
}

TRel_Bolsista_Quelm::TRel_Bolsista_Quelm(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TRel_Bolsista_Quelm"), QStringLiteral("Relação de Bolsistas"), dono)
{
    serie_ = combo(QStringLiteral("SERBOX"), listas::seriesDaUnidade(contexto_.unidadeDoCaption));
    turma_ = combo(QStringLiteral("TURBOX"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    campo(QStringLiteral("Série"), serie_);
    campo(QStringLiteral("Turma"), turma_);
    serie_->installEventFilter(this);
    turma_->installEventFilter(this);
    for (const QString& t : kTipos) {
        // For the entry starting with B the name is CB_B, and it is the one entry that passes
        // true.
        auto* c = marca(t, QStringLiteral("CB_") + t.left(1), t.startsWith(QLatin1Char('B')));
        tipos_.append(c);
        corpo()->addWidget(c);
        // N, B and D report through eventFilter() as soon as they gain focus, the other types only
        // when clicked. Both ways end in filtroMudou().
        if (t.startsWith(QLatin1Char('N')) || t.startsWith(QLatin1Char('B')) || t.startsWith(QLatin1Char('D')))
            c->installEventFilter(this);
        else
            connect(c, &QCheckBox::clicked, this, &TRel_Bolsista_Quelm::filtroMudou);
    }
    executar_ = botao(QStringLiteral("Executar"), QStringLiteral("sbExecute"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("btvisu"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINTA"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("SpeedButton6"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({executar_, visualizar_, imprimir_, sair});
    connect(executar_, &QPushButton::clicked, this, &TRel_Bolsista_Quelm::executa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

bool TRel_Bolsista_Quelm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        filtroMudou();
    // The event goes on to the base class, so the widget still gets its focus unless the base
    // filters it out.
    return JanelaDeLista::eventFilter(objeto, evento);
}

// Withdraws the outputs of the last search and allows a new one, because the filters may no longer
// match the rows in alunos_.
void TRel_Bolsista_Quelm::filtroMudou()
{
    executar_->setEnabled(true);
    visualizar_->hide();
    imprimir_->hide();
}

void TRel_Bolsista_Quelm::executa()
{
    executar_->setEnabled(false);
    escolhas_ = ui::EscolhasDaBusca(this);
    // The ticked types are not part of this read; they are applied when printing.
    const auto alunos = bolsistas::alunosPorTipo(contexto_.unidadeDoCaption, contexto_.ano, escolhas_.texto(serie_),
                                                 escolhas_.texto(turma_));
    alunos_ = alunos ? *alunos : listas::Linhas{};
    ui::mostraSeFalhou(alunos);
    // An empty list and a failed read look the same here: no output buttons, and the search button
    // stays off until a filter is touched.
    visualizar_->setVisible(!alunos_.isEmpty());
    imprimir_->setVisible(!alunos_.isEmpty());
}

void TRel_Bolsista_Quelm::saida(bool visualizar)
{
    executar_->setEnabled(true);
    visualizar_->hide();
    imprimir_->hide();
    // With B and D ticked at search time this gives the list B, D.
    QStringList tipos;
    for (int i = 0; i < tipos_.size(); ++i)
        if (escolhas_.marcada(tipos_[i]))
            tipos << kTipos[i].left(1);
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(visualizar);
    t.abre();
    bolsistas::imprimeBolsistasPorTipo(t, alunos_, tipos, contexto_.ano, contexto_.escolaDoCaption);
    t.fecha();
}
