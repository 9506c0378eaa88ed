/*
 * Searches the titles of one class for a month of falling due or of payment and prints them as a
 * list for accounting. The search checks the month, stores the rows and fixes the heading texts at
 * the same moment; both output buttons then lead to imprime, which differs between them by its
 * preview flag alone. The stored heading keeps a later change in the boxes from reaching the page.
 */
#include "reports/finance/Tfrm_Rel_Cont_Pelud.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/ListaParaContabilidade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Builds the form with both outputs hidden. The context is taken once, so the unit and year of
// each search are those in force when the dialog opened.
Tfrm_Rel_Cont_Pelud::Tfrm_Rel_Cont_Pelud(QWidget* dono) : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(QStringLiteral("frm_Rel_Cont_Pelud"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    auto* grade = new QGridLayout(this);
    auto* fechar = financeiro::botao(this, "", "BitBtn4");
    fechar->setToolTip(QStringLiteral("Fechar"));
    grade->addWidget(new QLabel(QStringLiteral("RELAÇÃO PARA CONTABILIDADE"), this), 0, 0, 1, 3);
    grade->addWidget(fechar, 0, 3);
    auto combo = [this](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    QStringList meses;
    // Pads the month to two digits, so 3 becomes "03" and 12 stays "12".
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    cbMes = combo("cbMes", meses);
    // The month can be typed as well as picked, which is why btBuscarClick has to parse and check
    // it.
    cbMes->setEditable(true);
    cbSer = combo("cbSer", {"1S", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "1C", "2C", "3C", "J1", "J2", "M1", "M2", "PP",
                            "N1", "N2", "N3", "3E", "4E"});
    cbTur = combo("cbTur", listas::letras(QLatin1Char('A'), QLatin1Char('E')));
    cbPer = combo("cbPer", {"M", "V", "N"});
    const QList<std::pair<const char*, QComboBox*>> campos{
        {"Mês:", cbMes}, {"Série:", cbSer}, {"Turma:", cbTur}, {"Período:", cbPer}};
    // Row 0 holds the title. The four fields take rows 1 to 4, and linha leaves the loop as 5, the
    // row of the buttons; a further field moves them down by itself.
    int linha = 1;
    for (const auto& [rotulo, caixa] : campos) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        grade->addWidget(caixa, linha++, 1);
    }
    rbVencimento = new QRadioButton(QStringLiteral("Mês do Vencimento"), this);
    rbVencimento->setObjectName(QStringLiteral("rbVencimento"));
    rbVencimento->setChecked(true);
    rbPagamento = new QRadioButton(QStringLiteral("Mês do Pagamento"), this);
    rbPagamento->setObjectName(QStringLiteral("rbPagamento"));
    grade->addWidget(rbVencimento, 1, 2);
    grade->addWidget(rbPagamento, 2, 2);
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    grade->addWidget(btBuscar, linha, 0);
    grade->addWidget(btVis, linha, 1);
    grade->addWidget(btImp, linha, 2);
    btVis->setVisible(false);
    btImp->setVisible(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_Rel_Cont_Pelud::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_Rel_Cont_Pelud::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_Rel_Cont_Pelud::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void Tfrm_Rel_Cont_Pelud::btBuscarClick()
{
    bool ok = false;
    // Spaces around the number are ignored and the leading zero is optional: " 3 " and "03" both
    // give 3. Text such as "13" or "abc" is refused before any query, and the earlier rows stay.
    const int mes = cbMes->currentText().trimmed().toInt(&ok);
    if (!ok || mes < 1 || mes > 12) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Mês inválido: ") + cbMes->currentText());
        return;
    }
    // The values are matched to the filter's fields by position, so a change in the order of that
    // struct must be repeated here. The last one is true for the month of payment and false for
    // the month of falling due.
    financeiro::FiltroDaContabilidade f{contexto_.unidadeDoCaption, contexto_.ano, cbSer->currentText(),
                                        cbTur->currentText(), mes, rbPagamento->isChecked()};
    linhas_ = ui::lidoOuAvisa(financeiro::buscaContabilidade(f));
    // The month is kept as typed. The period from cbPer goes into the heading but not into the
    // filter, so it doesn't narrow the rows.
    cabecalho_ = {cbMes->currentText(), f.serie, f.turma, cbPer->currentText(), {}};
    const bool achou = linhas_ && !linhas_->isEmpty();
    btVis->setVisible(achou);
    btImp->setVisible(achou);
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void Tfrm_Rel_Cont_Pelud::imprime(bool visualizar)
{
    // Guards against a call without a successful search, when there would be nothing to print.
    if (!linhas_ || linhas_->isEmpty())
        return;
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    // The date is set on a copy, so it is the day of printing and the stored heading stays as the
    // search left it.
    financeiro::CabecalhoDaContabilidade c = cabecalho_;
    c.emissao = QDate::currentDate();
    financeiro::imprimeContabilidade(t, *linhas_, c);
    t.fecha();
    btVis->setVisible(false);
    btImp->setVisible(false);
}

void Tfrm_Rel_Cont_Pelud::btVisClick() { imprime(true); }

void Tfrm_Rel_Cont_Pelud::btImpClick() { imprime(false); }
