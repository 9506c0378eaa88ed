/*
 * Lays out the titles by due date as dot-matrix pages during the search itself, and later only
 * sends those pages to the preview or the printer. sbExecuteClick builds the job from the series,
 * class and month boxes and stores it in impresso_ if it holds at least one title. The output
 * buttons call imprime, which sets the destination and closes the job. The state of the three
 * buttons follows this cycle: an output or a return to one of the filter boxes makes the search
 * available again and takes the outputs away.
 */
#include "reports/finance/TRel_Vencimento_Quelm.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"
#include "reports/finance/RelacaoPorVencimento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TRel_Vencimento_Quelm::TRel_Vencimento_Quelm(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Rel_Vencimento_Quelm"));
    setWindowTitle(QStringLiteral("Relação por Vencimento"));
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    auto caixa = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        return c;
    };
    SERBOX = caixa("SERBOX");
    preencheComSeries(SERBOX, unidade_);
    // Starts on the first series of the list; the class and month boxes start on a blank entry.
    SERBOX->setCurrentIndex(0);
    TURBOX = caixa("TURBOX");
    TURBOX->addItems({QString(), "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    CBmes = caixa("CBmes");
    CBmes->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        CBmes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    sbExecute = financeiro::botao(this, QStringLiteral("Executar"), "sbExecute");
    btvisu = financeiro::botao(this, QStringLiteral("Visualizar"), "btvisu");
    printa = financeiro::botao(this, QStringLiteral("Imprimir"), "printa");
    auto* fechar = financeiro::botao(this, QStringLiteral("Fechar"), "SpeedButton6");
    grade->addWidget(new QLabel(QStringLiteral("Série"), this), 0, 0);
    grade->addWidget(SERBOX, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turma"), this), 1, 0);
    grade->addWidget(TURBOX, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Mês"), this), 2, 0);
    grade->addWidget(CBmes, 2, 1);
    grade->addWidget(sbExecute, 3, 0);
    grade->addWidget(btvisu, 3, 1);
    grade->addWidget(printa, 3, 2);
    grade->addWidget(fechar, 0, 2);
    financeiro::mostraSaidas(nullptr, btvisu, printa, false);
    // Going back to a filter box withdraws the output buttons, because the pages were laid out for
    // the earlier criteria.
    for (QComboBox* c : {SERBOX, TURBOX, CBmes})
        financeiro::aoEntrar(c, [this] { reabreBusca(); });
    connect(sbExecute, &QPushButton::clicked, this, &TRel_Vencimento_Quelm::sbExecuteClick);
    connect(btvisu, &QPushButton::clicked, this, &TRel_Vencimento_Quelm::btvisuClick);
    connect(printa, &QPushButton::clicked, this, &TRel_Vencimento_Quelm::PRINTAClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

// Defined here because the header only declares matricial::Trabalho; destroying the unique_ptr
// needs the complete type.
TRel_Vencimento_Quelm::~TRel_Vencimento_Quelm() = default;

// Changes the buttons only; impresso_ keeps its pages until a later search replaces or drops them.
void TRel_Vencimento_Quelm::reabreBusca() { financeiro::mostraSaidas(sbExecute, btvisu, printa, false); }

void TRel_Vencimento_Quelm::sbExecuteClick()
{
    // Disabled while the titles are read. Each early return below has to enable it again, or the
    // user could not retry.
    sbExecute->setEnabled(false);
    // Filled by position, so the values must keep the order in which the filter takes them. The
    // typed texts are trimmed: " 05 " is searched as "05".
    financeiro::FiltroPorVencimento f{unidade_, ano_, CBmes->currentText().trimmed(), SERBOX->currentText().trimmed(),
                                      TURBOX->currentText().trimmed()};
    if (financeiro::periodoInvalido(f.mes)) {
        sbExecute->setEnabled(true);
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Mês inválido."));
        return;
    }
    // Built in a local pointer, so pages half written when a read fails never reach impresso_.
    auto impresso = std::make_unique<matricial::Trabalho>(matricial::formato66x80());
    // The destination given here is provisional; imprime sets the real one before the job is
    // closed.
    financeiro::abreImpressao(*impresso, false);
    qsizetype titulos = 0;
    const auto lidos = financeiro::listaPorVencimento(*impresso, f, financeiro::escolaDoCaption(),
                                                      QDateTime::currentDateTime(), &titulos);
    if (!lidos) {
        // Drops the pages of an earlier search too, so that they can't pass for the result of this
        // one.
        impresso_.reset();
        sbExecute->setEnabled(true);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos.\n") + lidos.mensagem());
        return;
    }
    // A search without titles gives a null pointer and the job is discarded, although it was
    // opened without error.
    impresso_ = titulos > 0 ? std::move(impresso) : nullptr;
    financeiro::mostraSaidas(sbExecute, btvisu, printa, impresso_ != nullptr);
    if (!impresso_)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void TRel_Vencimento_Quelm::imprime(bool visualizar)
{
    // Restores the search state before the test for pages, so the dialog is ready for a new search
    // in either case.
    sbExecute->setEnabled(true);
    btvisu->setVisible(false);
    printa->setVisible(false);
    if (!impresso_)
        return;  // nothing searched yet
    impresso_->setVisualizar(visualizar);
    impresso_->fecha();
}

void TRel_Vencimento_Quelm::btvisuClick() { imprime(true); }

void TRel_Vencimento_Quelm::PRINTAClick() { imprime(false); }
