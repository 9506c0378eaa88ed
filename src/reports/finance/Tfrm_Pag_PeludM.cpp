/*
 * Lists the titles paid in a period according to how they were settled, by hand or through the
 * bank. btBuscarClick() stores the rows together with the filter that found them, and imprime()
 * sends both to the dot-matrix job, either as a preview or to print. The output buttons are
 * visible only between a search that found rows and the next use of either one.
 */
#include "reports/finance/Tfrm_Pag_PeludM.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/RelacoesDePagamento.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The session context is taken once, when the window opens; the unit, the year and the school name
// used later all come from that copy.
Tfrm_Pag_PeludM::Tfrm_Pag_PeludM(QWidget* dono) : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(QStringLiteral("frm_Pag_PeludM"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE PAGAMENTOS DAS BAIXAS MANUAIS"), this), 0, 0, 1, 2);
    auto* periodo = financeiro::caixaDoPeriodo(this, QStringLiteral("Busca por Pagamento"), dtpIni, dtpFin,
                                               QDate::currentDate(), QDate::currentDate());
    grade->addWidget(periodo, 1, 0);
    auto* turma =
        financeiro::caixaDaTurma(this, QString(), listas::seriesDeTodasAsUnidades(), cbSer, cbTur);
    grade->addWidget(turma, 1, 1);
    // Both radio buttons have the dialog as parent, so checking one unchecks the other. "Manuais"
    // is the starting choice.
    rb1 = new QRadioButton(QStringLiteral("Manuais"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setChecked(true);
    rb2 = new QRadioButton(QStringLiteral("Banco"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    grade->addWidget(rb1, 2, 0);
    grade->addWidget(rb2, 2, 1);
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    auto* fechar = financeiro::botao(this, "Fechar", "BitBtn4");
    grade->addWidget(btBuscar, 3, 0);
    grade->addWidget(btVis, 3, 1);
    grade->addWidget(btImp, 4, 0);
    grade->addWidget(fechar, 4, 1);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_Pag_PeludM::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_Pag_PeludM::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_Pag_PeludM::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
    ui::escFecha(this);
}

// Gives "A" for the bank choice and "M" for the manual one. The code goes into the search filter
// and later selects the page heading.
QString Tfrm_Pag_PeludM::tipoDeBaixa() const { return rb2->isChecked() ? QStringLiteral("A") : QStringLiteral("M"); }

void Tfrm_Pag_PeludM::btBuscarClick()
{
    // A class is meaningless without its grade here, so it is cleared on screen and the search
    // then covers no particular class.
    if (cbSer->currentText().trimmed().isEmpty() && !cbTur->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    financeiro::FiltroDeBaixas f;
    f.unidade = contexto_.unidadeDoCaption;
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    f.serie = cbSer->currentText();
    f.turma = cbTur->currentText();
    f.tipoDeBaixa = tipoDeBaixa();
    // The school type is handed to the search as it is; this window doesn't test it.
    f.tipoEscola = sessao().TipoEscola;
    // Without a value the read failed; with an empty list it worked but found nothing. Only the
    // second case brings up the "no records" message below, and both leave the output buttons
    // hidden.
    linhas_ = ui::lidoOuAvisa(financeiro::buscaPagamentosPorBaixa(f));
    busca_ = f;
    const bool achou = linhas_ && !linhas_->isEmpty();
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void Tfrm_Pag_PeludM::imprime(bool visualizar)
{
    // Nothing has been searched yet, or the last read failed; the rows are dereferenced further
    // down.
    if (!linhas_)
        return;
    // Hidden before the series are read, so a failure there also requires a new search to get the
    // buttons back. The rows themselves aren't discarded.
    btVis->setVisible(false);
    btImp->setVisible(false);
    const auto series = ui::lidoOuAvisa(financeiro::SeriesDosAlunos::carrega(contexto_.unidadeDoCaption, contexto_.ano.toInt()));
    if (!series)
        return;
    // Takes the settlement code from the saved filter and not from the radio buttons, which may
    // have been switched since the search.
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDasBaixas(busca_.tipoDeBaixa);
    financeiro::preencheCabecalho(c, contexto_.escolaDoCaption, busca_);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimeBaixas(t, *linhas_, c, *series);
    // The job is closed only after all the pages have been written to it.
    t.fecha();
}

void Tfrm_Pag_PeludM::btVisClick() { imprime(true); }

void Tfrm_Pag_PeludM::btImpClick() { imprime(false); }
