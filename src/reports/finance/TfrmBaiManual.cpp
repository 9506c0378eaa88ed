/*
 * Searches a period for fees settled by hand or, with nossoNumero_ set, for titles with their
 * nosso número, and lays the list out as dot-matrix pages at once. btBuscarClick validates the
 * period, fills the header, writes the pages into a local job and moves it to impresso_ only if
 * titles were found. imprime later chooses preview or printer and closes that job, without reading
 * any data again. Both dialogs share this path and differ in the query, the header and the boxes
 * offered.
 */
#include "reports/finance/TfrmBaiManual.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/BaixasENossoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

TfrmBaiManual::TfrmBaiManual(QWidget* dono, bool nossoNumero)
    : QDialog(dono), nossoNumero_(nossoNumero), contexto_(contextoDaSessao())
{
    setObjectName(nossoNumero ? QStringLiteral("frm_NossoNum") : QStringLiteral("frmBaiManual"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    auto* grade = new QGridLayout(this);
    auto* fechar = financeiro::botao(this, "", "BitBtn4");
    fechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(nossoNumero ? QStringLiteral("RELAÇÃO NOSSO NÚMERO")
                                            : QStringLiteral("RELAÇÃO DE BAIXAS MANUAIS"),
                                this),
                     0, 0);
    grade->addWidget(fechar, 0, 1);
    // Creates the two date fields and hands them back through dtpIni and dtpFin; both start on
    // today.
    auto* periodo = financeiro::caixaDoPeriodo(
        this, nossoNumero ? QStringLiteral("Busca por Vencimento") : QStringLiteral("Busca por Pagamento"), dtpIni,
        dtpFin, QDate::currentDate(), QDate::currentDate());
    grade->addWidget(periodo, 1, 0);
    // Only the manual settlements can be narrowed by class. In the other dialog cbSer and cbTur
    // stay null, and btBuscarClick uses that to skip them.
    if (!nossoNumero) {
        auto* turma = financeiro::caixaDaTurma(this, QStringLiteral("Busca por Turma"),
                                               listas::seriesDeTodasAsUnidades(), cbSer, cbTur);
        grade->addWidget(turma, 1, 1);
    }
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    grade->addWidget(btBuscar, 2, 0);
    grade->addWidget(btVis, 2, 1);
    grade->addWidget(btImp, 3, 0);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &TfrmBaiManual::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &TfrmBaiManual::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &TfrmBaiManual::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void TfrmBaiManual::btBuscarClick()
{
    financeiro::FiltroDoPeriodo f;
    // Unlike the year below, the unit and the school name stay those of the moment the dialog was
    // opened.
    f.unidade = contexto_.unidadeDoCaption;
    f.anoLetivo = contextoDaSessao().ano;  // the main window's year box at the search
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    // An empty text means the period is accepted. On refusal the pages and buttons of an earlier
    // search stay as they were.
    const QString recusa = financeiro::validaPeriodo(f);
    if (!recusa.isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), recusa);
        return;
    }
    if (cbSer) {
        // A class without a series is not searched: with a blank series and "B" as class, the
        // class box is emptied and both go blank into the filter.
        if (cbSer->currentText().trimmed().isEmpty())
            cbTur->setCurrentText(QString());
        f.serie = cbSer->currentText();
        f.turma = cbTur->currentText();
    }
    financeiro::CabecalhoDaRelacao c =
        nossoNumero_ ? financeiro::cabecalhoDoNossoNumero() : financeiro::cabecalhoDasBaixasManuais();
    // The header must be complete before the layout, since both list functions take it while they
    // write the pages.
    financeiro::preencheCabecalho(c, contexto_.escolaDoCaption, f);
    auto impresso = std::make_unique<matricial::Trabalho>(matricial::formato66x80());
    financeiro::abreImpressao(*impresso, false);
    // Three outcomes: no value means the read failed, 0 that nothing was found, and more than 0
    // that there are pages to print.
    std::optional<qsizetype> titulos;
    if (nossoNumero_) {
        // This call reads and lays out in one go and returns the count; the manual settlements are
        // read first, then printed, and counted from their rows.
        titulos = ui::lidoOuAvisa(financeiro::listaNossoNumero(*impresso, f, c));
    } else if (const auto linhas = ui::lidoOuAvisa(financeiro::buscaBaixasManuais(f))) {
        financeiro::imprimeBaixasManuais(*impresso, *linhas, c);
        titulos = linhas->size();
    }
    // Runs even when the read failed or found nothing, and replaces what the clipboard held.
    if (!nossoNumero_)
        QGuiApplication::clipboard()->setText(financeiro::textoDaBuscaDeBaixasManuais(f));
    const bool achou = titulos && *titulos > 0;
    impresso_ = achou ? std::move(impresso) : nullptr;
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    // A failed read gets no such message, so it isn't mistaken for an empty result.
    if (titulos && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

// Defined where matricial::Trabalho is complete, as the unique_ptr member requires.
TfrmBaiManual::~TfrmBaiManual() = default;

void TfrmBaiManual::imprime(bool visualizar)
{
    if (!impresso_)
        return;  // nothing found yet
    impresso_->setVisualizar(visualizar);
    impresso_->fecha();
    // The manual settlements ask for a new search after each output; the nosso número list keeps
    // its buttons visible.
    if (!nossoNumero_) {
        btVis->setVisible(false);
        btImp->setVisible(false);
    }
}

void TfrmBaiManual::btVisClick() { imprime(true); }

void TfrmBaiManual::btImpClick() { imprime(false); }
