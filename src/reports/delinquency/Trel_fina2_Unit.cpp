/*
 * Searches delinquents by class, title kind and date range, then sends them to the dot-matrix
 * printer or to a graphic report. checa() gathers the filters and fills titulos_ and alunos_;
 * imprime() uses the titles up, so another output needs another search. Both methods hide the
 * output buttons first, and they come back at the end of checa() once both reads have succeeded.
 */
#include "reports/delinquency/Trel_fina2_Unit.h"
#include "platform/ui/AvisoDeFalha.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/OutrasListas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace inadimplencia;

Trel_fina2_Unit::Trel_fina2_Unit(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("Trel_fina2_Unit"), QStringLiteral("Relatórios de Inadimplentes"))
{
    SERBOX_ = new QComboBox(this);
    SERBOX_->setObjectName(QStringLiteral("SERBOX"));
    SERBOX_->setEditable(true);
    // The blank first entry is the current one on opening, so the search gets an empty series
    // until one is picked or typed.
    SERBOX_->addItem(QString());
    SERBOX_->addItems(seriesParaJanela());
    TURBOX_ = new QComboBox(this);
    TURBOX_->setObjectName(QStringLiteral("TURBOX"));
    TURBOX_->setEditable(true);
    TURBOX_->addItem(QString());
    const auto turmas = turmasCadastradas();
    // A failed read leaves TURBOX_ with its blank entry alone; being editable, it still accepts a
    // typed class.
    if (!ui::mostraSeFalhou(turmas))
        TURBOX_->addItems(*turmas);
    auto* tipo = new QGroupBox(this);
    auto* lt = new QHBoxLayout(tipo);
    auto radio = [tipo, lt](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, tipo);
        r->setObjectName(QString::fromLatin1(nome));
        lt->addWidget(r);
        return r;
    };
    material_ = radio(QStringLiteral("MATERIAL"), "rbMaterial");
    mensalidades_ = radio(QStringLiteral("MENSALIDADES"), "rbMensalidades");
    reserva_ = radio(QStringLiteral("RESERVA"), "rbReserva");
    // One kind is checked from the start, which lets checa() take Mensalidades as what remains
    // when neither of the other two is checked.
    mensalidades_->setChecked(true);
    const QDate hoje = QDate::currentDate();
    // The range opens on the first day of the current month in the context's year: with "2023", on
    // 15 May 2024, that is 1 May 2023. Text that is not a number converts to 0, a year QDate does
    // not have, so the date is invalid and the current year is used.
    QDate primeiro(contexto_.ano.toInt(), hoje.month(), 1);
    inicial_ = novaData(this, "DATAINICIAL", primeiro.isValid() ? primeiro : QDate(hoje.year(), hoje.month(), 1));
    final_ = novaData(this, "DATAFINAL", hoje);
    matricial_ = new QCheckBox(QStringLiteral("Imprime em matricial?"), this);
    matricial_->setObjectName(QStringLiteral("ckbMatricial"));
    criaBotoes();
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("SÉRIE:"), this), 0, 0);
    g->addWidget(SERBOX_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("TURMA:"), this), 0, 2);
    g->addWidget(TURBOX_, 0, 3);
    g->addWidget(tipo, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 2, 0);
    g->addWidget(inicial_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 2, 2);
    g->addWidget(final_, 2, 3);
    g->addWidget(matricial_, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    poeBotoes(botoes);
    g->addLayout(botoes, 4, 0, 1, 4);
    ui::escFecha(this);
}

void Trel_fina2_Unit::checa()
{
    mostraBotoes(false);
    BuscaPorFaixa b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    b.serie = SERBOX_->currentText();
    b.turma = TURBOX_->currentText();
    b.tipo = material_->isChecked() ? TipoDaFaixa::Material
        : reserva_->isChecked()     ? TipoDaFaixa::Reserva
                                    : TipoDaFaixa::Mensalidades;
    b.inicio = inicial_->date();
    b.fim = final_->date();
    // Dropped before the reads, so that a failure in either one leaves no titles of an earlier
    // search for imprime() to print.
    titulos_.reset();
    const auto alunos = ui::lidoOuAvisa(buscaAlunosDaFaixa(b));
    if (!alunos)
        return;
    titulos_ = ui::lidoOuAvisa(buscaTitulosDaFaixa(b));
    if (!titulos_)
        return;
    // Replaced only after both reads have succeeded, so the students and the titles come from the
    // same filters.
    alunos_ = *alunos;
    mostraBotoes(true);
}

void Trel_fina2_Unit::imprime(bool visualizar)
{
    mostraBotoes(false);
    // checa() shows the buttons after a successful read even when it brought no titles, so the
    // empty list is stopped here.
    if (!titulos_ || titulos_->isEmpty())
        return;
    const CabecalhoSimples c{contexto_.ano, sessao().UniNome, QDate::currentDate(), {}};
    // The buttons stay hidden until the next search: the output takes the
    // titles over instead of copying them.
    Linhas titulos = std::move(*titulos_);
    // A moved-from optional still counts as holding a value, so it is cleared explicitly; a second
    // call then stops at the check above.
    titulos_.reset();
    if (escolhas_.marcada(matricial_)) {
        // The callback moves the titles out, so they are there for a single run of it.
        naMatricial(matricial::formato66x80(), QStringLiteral("Relatório de Inadimplentes"), visualizar,
                    [&](matricial::Trabalho& t) { imprimeFaixa(t, c, std::move(titulos), alunos_); });
        return;
    }
    mostraOuImprime(*relatorioDaFaixa(std::move(titulos), alunos_, c, contexto_.logo), visualizar, this);
}
