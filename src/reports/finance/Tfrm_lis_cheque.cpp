/*
 * Lists titles paid by cheque in a period, joined at print time with the cheques loaded for them.
 * A search validates the period, reads the titles and then their cheques, and keeps both with the
 * filter and the state of the boxes. Either both sets are there or nothing can be printed. The
 * belmoro flag, set by the constructor, adds one checkbox and travels in the filter.
 */
#include "reports/finance/Tfrm_lis_cheque.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/ListaDeCheques.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Shared by both dialogs: the public constructors differ only in the flag they pass, which also
// selects the object name.
Tfrm_lis_cheque::Tfrm_lis_cheque(QWidget* dono, bool belmoro)
    : QDialog(dono), belmoro_(belmoro), contexto_(contextoDaSessao())
{
    setObjectName(belmoro ? QStringLiteral("frm_lis_cheque_belmoro") : QStringLiteral("frm_lis_cheque"));
    setWindowTitle(QStringLiteral("Relação de Pagamentos com Cheque"));
    auto* grade = new QGridLayout(this);
    auto* fechar = financeiro::botao(this, "", "BitBtn4");
    fechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE PAGAMENTOS COM CHEQUE"), this), 0, 0);
    grade->addWidget(fechar, 0, 1);
    const QDate hoje = QDate::currentDate();
    // The first period runs from day 1 to day 28 of the current month. Day 28 exists in every
    // month, so QDate never gets an invalid date: in February it gives 1 to 28 as well.
    auto* periodo = financeiro::caixaDoPeriodo(this, QStringLiteral("Busca por Vencimento"), dtpIni, dtpFin,
                                               QDate(hoje.year(), hoje.month(), 1),
                                               QDate(hoje.year(), hoje.month(), 28));
    grade->addWidget(periodo, 1, 0);
    auto* turma = financeiro::caixaDaTurma(this, QStringLiteral("Busca por Turma"), listas::seriesDeTodasAsUnidades(),
                                           cbSer, cbTur);
    grade->addWidget(turma, 1, 1);
    // CBast stays null in the plain dialog.
    if (belmoro) {
        CBast = new QCheckBox(QStringLiteral("Asterisco?"), this);
        CBast->setObjectName(QStringLiteral("CBast"));
        grade->addWidget(CBast, 2, 0);
    }
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    grade->addWidget(btBuscar, 3, 0);
    grade->addWidget(btVis, 3, 1);
    grade->addWidget(btImp, 4, 0);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_lis_cheque::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_lis_cheque::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_lis_cheque::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void Tfrm_lis_cheque::btBuscarClick()
{
    financeiro::FiltroDeCheques f;
    f.unidade = contexto_.unidadeDoCaption;
    // The year is read from the session again because contexto_ still holds the one from when the
    // dialog was built.
    f.anoLetivo = contextoDaSessao().ano;  // the main window's year box at the search
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    f.belmoro = belmoro_;
    // Series and class are not in the filter yet at this point; a refusal ends the search with the
    // previous rows untouched.
    const QString recusa = financeiro::validaFiltroDeCheques(f);
    if (!recusa.isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), recusa);
        return;
    }
    // A class chosen without a series is dropped on screen before it is read, so the filter and
    // the form agree.
    if (cbSer->currentText().trimmed().isEmpty() && !cbTur->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    f.serie = cbSer->currentText();
    f.turma = cbTur->currentText();
    linhas_ = ui::lidoOuAvisa(financeiro::buscaPagamentosComCheque(f));
    busca_ = f;
    escolhas_ = ui::EscolhasDaBusca(this);
    // The cheques of the titles found: those of their unit and school year.
    cheques_.reset();
    // The second read is skipped when no title was found. The cheques were reset just before, so
    // those of an earlier search can't be paired with new rows.
    if (linhas_ && !linhas_->isEmpty()) {
        cheques_ = ui::lidoOuAvisa(financeiro::ChequesDosTitulos::carrega(f.unidade, financeiro::anoDosTitulos(f)));
        // If the cheques can't be read, the titles are dropped too. That hides the outputs and
        // also keeps the "no records" message from appearing for what was a failed read.
        if (!cheques_)
            linhas_.reset();
    }
    const bool achou = linhas_ && !linhas_->isEmpty();
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void Tfrm_lis_cheque::imprime(bool visualizar)
{
    // All three tests are needed before the dereferences below, since titles and cheques are held
    // in separate optionals.
    if (!linhas_ || linhas_->isEmpty() || !cheques_)
        return;
    btVis->setVisible(false);
    btImp->setVisible(false);
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDosCheques();
    // The period in the heading comes from the filter of the search, and the asterisk choice from
    // the stored boxes, not from what the form shows now.
    financeiro::preencheCabecalho(c, contexto_.escolaDoCaption, busca_);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimeCheques(t, *linhas_, *cheques_, c, escolhas_.marcada(CBast));
    t.fecha();
}

void Tfrm_lis_cheque::btVisClick() { imprime(true); }

void Tfrm_lis_cheque::btImpClick() { imprime(false); }
