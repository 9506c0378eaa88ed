/*
 * Lists payments received over a chosen period, from titles, cash-desk sales or both, on
 * dot-matrix pages. sbExecuteClick turns the boxes into one filter, reads the sources the check
 * boxes ask for and joins them by date into linhas_. It also stores the report type and whether a
 * month total applies, and imprime works from those stored values rather than from the widgets.
 * Entering a filter box calls reabreBusca, which withdraws the outputs so that a changed filter
 * has to be searched again.
 */
#include "reports/finance/TFRM_Rel_Fechamento_Quelm.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using financeiro::TipoDeFechamento;

TFRM_Rel_Fechamento_Quelm::TFRM_Rel_Fechamento_Quelm(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("FRM_Rel_Fechamento_Quelm"));
    setWindowTitle(QStringLiteral("Relação por Fechamento de Caixa"));
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    // Each box is editable and starts with an empty entry, so its filter can be left blank.
    auto caixa = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->addItem(QString());
        return c;
    };
    SERBOX = caixa("SERBOX");
    // Drops the empty entry added by caixa; preencheComSeries then builds the whole list.
    SERBOX->clear();
    preencheComSeries(SERBOX, unidade_);
    TURBOX = caixa("TURBOX");
    TURBOX->addItems({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    CBmes = caixa("CBmes");
    // Months and days are padded to two digits, so 3 is listed as "03".
    for (int m = 1; m <= 12; ++m)
        CBmes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    CBDia = caixa("CBDia");
    for (int d = 1; d <= 31; ++d)
        CBDia->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    // A day means nothing without a month, so this box waits for the month handler below to enable
    // it.
    CBDia->setEnabled(false);
    CBcx = new QCheckBox(QStringLiteral("Frente de Caixa"), this);
    CBcx->setObjectName(QStringLiteral("CBcx"));
    CBger = new QCheckBox(QStringLiteral("geral"), this);
    CBger->setObjectName(QStringLiteral("CBger"));
    sbExecute = financeiro::botao(this, QStringLiteral("Executar"), "sbExecute");
    btvisu = financeiro::botao(this, QStringLiteral("Visualizar"), "btvisu");
    printa = financeiro::botao(this, QStringLiteral("Imprimir"), "printa");
    auto* fechar = financeiro::botao(this, QStringLiteral("Fechar"), "SpeedButton6");
    const std::pair<const char*, QComboBox*> caixas[] = {{"Série", SERBOX}, {"Turma", TURBOX}, {"Mês", CBmes},
                                                         {"Dia", CBDia}};
    int linha = 0;
    for (const auto& [rotulo, c] : caixas) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        // The row advances only here, after the label has used it; the four boxes fill rows 0 to 3
        // and leave linha at 4 for the check boxes.
        grade->addWidget(c, linha++, 1);
        financeiro::aoEntrar(c, [this] { reabreBusca(); });
    }
    grade->addWidget(CBcx, linha, 0);
    grade->addWidget(CBger, linha++, 1);
    grade->addWidget(sbExecute, linha, 0);
    grade->addWidget(btvisu, linha, 1);
    grade->addWidget(printa, linha, 2);
    grade->addWidget(fechar, 0, 2);
    financeiro::mostraSaidas(nullptr, btvisu, printa, false);
    // Clearing the month also clears the day, so no leftover day stays in a disabled box.
    connect(CBmes, &QComboBox::currentTextChanged, this, [this](const QString& mes) {
        CBDia->setEnabled(!mes.isEmpty());
        if (mes.isEmpty())
            CBDia->setCurrentText(QString());
    });
    connect(sbExecute, &QPushButton::clicked, this, &TFRM_Rel_Fechamento_Quelm::sbExecuteClick);
    connect(btvisu, &QPushButton::clicked, this, &TFRM_Rel_Fechamento_Quelm::btvisuClick);
    connect(printa, &QPushButton::clicked, this, &TFRM_Rel_Fechamento_Quelm::PRINTAClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

TFRM_Rel_Fechamento_Quelm::~TFRM_Rel_Fechamento_Quelm() = default;

void TFRM_Rel_Fechamento_Quelm::reabreBusca() { financeiro::mostraSaidas(sbExecute, btvisu, printa, false); }

void TFRM_Rel_Fechamento_Quelm::sbExecuteClick()
{
    sbExecute->setEnabled(false);
    // The month is tested again after trimming because a month of only spaces is not empty to the
    // handler that enables the day box; here it drops the day as well.
    const financeiro::FiltroDeFechamento f{unidade_,
                                           ano_,
                                           CBmes->currentText().trimmed(),
                                           CBmes->currentText().trimmed().isEmpty() ? QString()
                                                                                    : CBDia->currentText().trimmed(),
                                           SERBOX->currentText().trimmed(),
                                           TURBOX->currentText().trimmed()};
    // The boxes are editable, so the month and day may be text that is not in their lists.
    if (financeiro::periodoInvalido(f.mes, f.dia)) {
        sbExecute->setEnabled(true);
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Mês ou dia inválido."));
        return;
    }
    // "geral" wins when both boxes are ticked; with neither ticked the listing covers titles.
    tipo_ = CBger->isChecked() ? TipoDeFechamento::Geral
            : CBcx->isChecked() ? TipoDeFechamento::Caixa
                                : TipoDeFechamento::Titulos;
    QList<financeiro::LinhaDeFechamento> titulos, vendas;
    QString erro;
    // Geral passes through both this block and the next, while the other two types enter just one.
    // A non-empty erro is what marks a failure in either.
    if (tipo_ != TipoDeFechamento::Caixa) {
        if (const auto eventos = financeiro::eventosDaUnidade(unidade_, &erro)) {
            if (const auto lidos = financeiro::leLinhasDosTitulos(f, *eventos, &titulos); !lidos)
                erro = lidos.mensagem();
        }
    }
    // Sales are skipped once the titles have failed, so the first error message is the one shown.
    if (erro.isEmpty() && tipo_ != TipoDeFechamento::Titulos) {
        if (const auto produtos = financeiro::produtosDaUnidade(unidade_, &erro)) {
            const auto linhas = financeiro::vendasDoCaixa(f);
            if (linhas)
                vendas = financeiro::linhasDasVendas(*linhas, *produtos);
            else
                erro = linhas.mensagem();
        }
    }
    if (!erro.isEmpty()) {
        sbExecute->setEnabled(true);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os pagamentos.\n") + erro);
        return;
    }
    linhas_ = financeiro::juntaPorData(titulos, vendas);
    // True for a month without a day: "03" and blank gives a month total, "03" and "15" does not,
    // nor does a blank month.
    totalDoMes_ = !f.mes.isEmpty() && f.dia.isEmpty();
    const bool achou = !linhas_.isEmpty();
    // Geral can be output even with no rows, although the message below still says nothing was
    // found.
    financeiro::mostraSaidas(sbExecute, btvisu, printa, achou || tipo_ == TipoDeFechamento::Geral);
    if (!achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

// Uses the rows, type and total flag of the last search, so ticking a check box afterwards does
// not alter the output.
void TFRM_Rel_Fechamento_Quelm::imprime(bool visualizar)
{
    sbExecute->setEnabled(true);
    btvisu->setVisible(false);
    printa->setVisible(false);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimeFechamento(t, linhas_, tipo_, ano_, financeiro::escolaDoCaption(), totalDoMes_,
                                  QDateTime::currentDateTime());
    t.fecha();
}

void TFRM_Rel_Fechamento_Quelm::btvisuClick() { imprime(true); }

void TFRM_Rel_Fechamento_Quelm::PRINTAClick() { imprime(false); }
