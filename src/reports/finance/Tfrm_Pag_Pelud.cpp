/*
 * Searches the titles paid in a period, then previews, prints or exports them. btBuscarClick()
 * builds the filter and keeps three things together: the rows, the filter and the state of the
 * check boxes. imprime() works from those copies and not from the live controls, so changing a
 * control after the search doesn't alter the output. The output buttons appear only when a search
 * finds rows and are hidden again as soon as one is used, so the normal cycle is one search for
 * each output.
 */
#include "reports/finance/Tfrm_Pag_Pelud.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/RelacoesDePagamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using financeiro::LayoutDaRelacao;

// Serves both windows: comBanco adds the bank box, gives the dialog another object name and keeps
// the type box hidden.
Tfrm_Pag_Pelud::Tfrm_Pag_Pelud(QWidget* dono, bool comBanco)
    : QDialog(dono), comBanco_(comBanco), contexto_(contextoDaSessao())
{
    setObjectName(comBanco ? QStringLiteral("frm_Pag_qb") : QStringLiteral("frm_Pag_Pelud"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    auto* grade = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("RELAÇÃO DE PAGAMENTOS"), this);
    grade->addWidget(titulo, 0, 0, 1, 3);

    auto* periodo = financeiro::caixaDoPeriodo(this, QStringLiteral("Busca por Pagamento"), dtpIni, dtpFin,
                                               QDate::currentDate(), QDate::currentDate());
    grade->addWidget(periodo, 1, 0);

    auto* turma =
        financeiro::caixaDaTurma(this, QString(), listas::seriesDeTodasAsUnidades(), cbSer, cbTur);
    // The cast is unchecked, so caixaDaTurma() must go on returning a box laid out by a
    // QGridLayout. The type box is put in its row 2.
    auto* gt = static_cast<QGridLayout*>(turma->layout());
    cbtip = new QComboBox(turma);
    cbtip->setObjectName(QStringLiteral("cbtip"));
    // The search uses the first character of the entry, so each text must begin with its code. The
    // blank entry gives an empty code, and the box starts on the first one, "0".
    cbtip->addItems({QStringLiteral("0 - Nulo"), QStringLiteral("P - Mensalidade"), QStringLiteral("M - matricula"),
                     QStringLiteral("R - reserva"), QString()});
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo:"), turma);
    gt->addWidget(rotuloTipo, 2, 0);
    gt->addWidget(cbtip, 2, 1);
    // btBuscarClick() tests the same condition before it reads the type box; the two must change
    // together, or a hidden box would filter the rows.
    const bool comTipo = !comBanco && sessao().TipoEscola == 3;
    cbtip->setVisible(comTipo);
    rotuloTipo->setVisible(comTipo);
    grade->addWidget(turma, 1, 1);

    // These three radio buttons share the dialog as parent, which makes them exclusive among
    // themselves. The bank buttons have their own group box as parent and form a separate choice.
    ckbDif = new QRadioButton(QStringLiteral("Diferenças Mensais"), this);
    ckbDif->setObjectName(QStringLiteral("ckbDif"));
    ckbMes = new QRadioButton(QStringLiteral("Organizar por Vencto"), this);
    ckbMes->setObjectName(QStringLiteral("ckbMes"));
    ckbMes->setChecked(true);
    ckbPag = new QRadioButton(QStringLiteral("Organizar por RGM"), this);
    ckbPag->setObjectName(QStringLiteral("ckbPag"));
    grade->addWidget(ckbDif, 2, 0);
    grade->addWidget(ckbMes, 3, 0);
    grade->addWidget(ckbPag, 4, 0);
    ckbLiq = new QCheckBox(QStringLiteral("Líquidos"), this);
    ckbLiq->setObjectName(QStringLiteral("ckbLiq"));
    CBarq = new QCheckBox(QStringLiteral("ARQ. Excel"), this);
    CBarq->setObjectName(QStringLiteral("CBarq"));
    grade->addWidget(ckbLiq, 2, 1);
    grade->addWidget(CBarq, 3, 1);
    if (comBanco) {
        auto* bancos = new QGroupBox(QStringLiteral("Banco"), this);
        auto* gb = new QGridLayout(bancos);
        rb1 = new QRadioButton(QStringLiteral("341-Itau"), bancos);
        rb1->setObjectName(QStringLiteral("rb1"));
        rb2 = new QRadioButton(QStringLiteral("237-Bradesco"), bancos);
        rb2->setObjectName(QStringLiteral("rb2"));
        rb3 = new QRadioButton(QStringLiteral("Todos"), bancos);
        rb3->setObjectName(QStringLiteral("rb3"));
        rb3->setChecked(true);
        gb->addWidget(rb1, 0, 0);
        gb->addWidget(rb2, 1, 0);
        gb->addWidget(rb3, 2, 0);
        grade->addWidget(bancos, 1, 2, 4, 1);
    }

    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    Btarq = financeiro::botao(this, "Gerar arq excel", "Btarq");
    auto* fechar = financeiro::botao(this, "Fechar", "SpeedButton6");
    llin = new QLabel(this);
    llin->setObjectName(QStringLiteral("llin"));
    grade->addWidget(btBuscar, 5, 0);
    grade->addWidget(btVis, 5, 1);
    grade->addWidget(btImp, 6, 0);
    grade->addWidget(fechar, 6, 1);
    grade->addWidget(llin, 7, 0, 1, 3);
    // This button stays hidden and out of the layout; the export is reached through imprime() when
    // "ARQ. Excel" was ticked.
    Btarq->setVisible(false);
    mostraSaidas(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_Pag_Pelud::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_Pag_Pelud::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_Pag_Pelud::btImpClick);
    connect(Btarq, &QPushButton::clicked, this, &Tfrm_Pag_Pelud::BtarqClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

void Tfrm_Pag_Pelud::mostraSaidas(bool sim)
{
    btVis->setVisible(sim);
    btImp->setVisible(sim);
}

QString Tfrm_Pag_Pelud::banco() const
{
    if (rb1 && rb1->isChecked())
        return rb1->text().left(3);
    if (rb2 && rb2->isChecked())
        return rb2->text().left(3);
    return {};
}

void Tfrm_Pag_Pelud::btBuscarClick()
{
    // A class without a grade is dropped before the filter is filled, and the combo is cleared
    // too, so the screen agrees with what is searched.
    if (cbSer->currentText().trimmed().isEmpty() && !cbTur->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    financeiro::FiltroDaRelacao f;
    f.unidade = contexto_.unidadeDoCaption;
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    f.serie = cbSer->currentText();
    f.turma = cbTur->currentText();
    f.porVencimento = ckbMes->isChecked();
    if (!comBanco_ && sessao().TipoEscola == 3)
        f.primeiroDoTipo = cbtip->currentText().left(1);
    f.comBanco = comBanco_;
    f.banco = banco();
    // An empty optional means the read failed, while an empty list means that nothing matched. A
    // failed read also discards the rows of the previous search.
    linhas_ = ui::lidoOuAvisa(financeiro::buscaRelacaoDePagamentos(f));
    // Filter and check boxes are saved along with the rows, since imprime() needs the state they
    // had at this moment.
    busca_ = f;
    escolhas_ = ui::EscolhasDaBusca(this);
    const bool achou = linhas_ && !linhas_->isEmpty();
    mostraSaidas(achou);
    // Shown only after a successful read, so a failure isn't reported as "no records".
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

// Common path of the preview and print buttons; visualizar tells them apart.
void Tfrm_Pag_Pelud::imprime(bool visualizar)
{
    if (!linhas_)
        return;  // nothing searched, or the export used the result
    // Hidden before the work starts, so they stay hidden even if the series can't be read; a new
    // search that finds rows brings them back.
    mostraSaidas(false);
    const auto series = ui::lidoOuAvisa(financeiro::SeriesDosAlunos::carrega(contexto_.unidadeDoCaption, contexto_.ano.toInt()));
    if (!series)
        return;
    // With the box ticked at search time, both buttons export and no page is printed.
    if (escolhas_.marcada(CBarq)) {
        BtarqClick();
        return;
    }
    // The print button sends the per-student pages for both orders. The
    // rows are in the order the search asked for: by due date only when it
    // was "Organizar por Vencto".
    LayoutDaRelacao layout = LayoutDaRelacao::PorAluno;
    // The differences layout wins over the order. Otherwise, after a search by due date, the
    // preview uses PorVencimento and the print button PorAluno.
    if (escolhas_.marcada(ckbDif))
        layout = LayoutDaRelacao::Diferencas;
    else if (visualizar && busca_.porVencimento)
        layout = LayoutDaRelacao::PorVencimento;
    financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDaRelacao(layout, comBanco_, busca_.banco);
    // Uses the saved filter, so the heading describes the rows being printed even if the dates on
    // screen have changed.
    financeiro::preencheCabecalho(c, contexto_.escolaDoCaption, busca_);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimeRelacaoDePagamentos(t, *linhas_, layout, c, *series, escolhas_.marcada(ckbLiq), comBanco_);
    t.fecha();
}

void Tfrm_Pag_Pelud::btVisClick() { imprime(true); }

void Tfrm_Pag_Pelud::btImpClick() { imprime(false); }

// Writes the rows to the process's current directory. If that fails the rows are kept; after a
// success they are discarded.
void Tfrm_Pag_Pelud::BtarqClick()
{
    if (!linhas_)
        return;
    QString erro;
    if (!financeiro::exportaRelacao(*linhas_, comBanco_, QDir::currentPath(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // Shows the last exported row as number, dash and name. It must run before the reset below,
    // and last() needs a list that isn't empty.
    if (!linhas_->isEmpty())
        llin->setText(listas::texto(linhas_->last(), "CARNUMMAT") + QLatin1Char('-')
                      + listas::texto(linhas_->last(), "ALUNOMALU"));
    ui::informa(QString(), QStringLiteral("Exportação Finalizada"));
    linhas_.reset();
}
