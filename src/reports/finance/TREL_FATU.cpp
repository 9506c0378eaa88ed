/*
 * Searches the students billed for a series and class, then prints them as a graphic report or as
 * dot-matrix pages. CHECAClick reads the rows into linhas_ and records the state of the boxes in
 * escolhas_; saida, behind both output buttons, works from those two members and not from the live
 * widgets. The output buttons appear only after a successful read and saida hides them again, so
 * each output takes a new search. The quelm_ flag decides which set of option widgets the
 * constructor creates; the pointers of the other set stay null.
 */
#include "reports/finance/TREL_FATU.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "reports/finance/Faturamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using financeiro::ModoDoFaturamento;

// The session context is copied once here, so later searches and prints keep the unit, year and
// school name that held when the dialog was opened.
TREL_FATU::TREL_FATU(QWidget* dono, bool quelm) : QDialog(dono), quelm_(quelm), contexto_(contextoDaSessao())
{
    setObjectName(quelm ? QStringLiteral("REL_FATU_quelm") : QStringLiteral("REL_FATU"));
    setWindowTitle(QStringLiteral("Relatório do Faturamento Mensal"));
    auto* grade = new QGridLayout(this);
    auto combo = [this](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->addItems(itens);
        return c;
    };
    serbox = combo("serbox", listas::seriesDeTodasAsUnidades());
    turbox = combo("turbox", listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    QStringList parcelas;
    // Two digits padded with zero: 1 becomes "01" and 12 stays "12".
    for (int m = 1; m <= 12; ++m)
        parcelas << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    parbox = combo("parbox", parcelas);
    // The list of letters has no blank entry, so the plain dialog empties the edit text to start
    // without a class; the quelm dialog starts on the first letter.
    if (!quelm)
        turbox->setCurrentText(QString());
    grade->addWidget(new QLabel(QStringLiteral("Série:"), this), 0, 0);
    grade->addWidget(serbox, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turma:"), this), 1, 0);
    grade->addWidget(turbox, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Parcela:"), this), 2, 0);
    grade->addWidget(parbox, 2, 1);
    auto caixa = [this](const char* texto, const char* nome, bool marcada) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        return c;
    };
    auto* opcoes = new QGridLayout;
    grade->addLayout(opcoes, 3, 0, 1, 3);
    if (quelm) {
        // The radio buttons exclude one another because they share the dialog as parent, so no
        // button group is needed.
        auto radio = [this](const char* texto, const char* nome) {
            auto* r = new QRadioButton(QString::fromUtf8(texto), this);
            r->setObjectName(QString::fromLatin1(nome));
            return r;
        };
        rbResumo = radio("Resumo", "r1");
        rbSerie = radio("Serie", "r2");
        rbTurma = radio("Turma", "r3");
        rbTurma->setChecked(true);
        opcoes->addWidget(rbResumo, 0, 0);
        opcoes->addWidget(rbSerie, 1, 0);
        opcoes->addWidget(rbTurma, 2, 0);
    } else {
        r1 = caixa("Resumo", "r1", false);
        CBano = caixa("Ano atual", "CBano", true);
        cbmatr = caixa("Matricula", "cbmatr", false);
        CBdes = caixa("Valor com o desconto", "CBdes", false);
        cbqt1 = caixa("possuem até 6 titulos", "cbqt1", false);
        opcoes->addWidget(r1, 0, 0);
        opcoes->addWidget(CBano, 1, 0);
        opcoes->addWidget(cbmatr, 2, 0);
        opcoes->addWidget(CBdes, 0, 1);
        opcoes->addWidget(cbqt1, 1, 1);
    }
    cbm = caixa("Imprime em matricial", "cbm", true);
    opcoes->addWidget(cbm, 3, 0);
    auto botao = [this](const char* dica, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(dica), this);
        b->setObjectName(QString::fromLatin1(nome));
        // QDialog makes a focused auto-default button answer to Enter; turning this off keeps
        // Enter in a combo box from starting a search or a print.
        b->setAutoDefault(false);
        return b;
    };
    auto* CHECA = botao("Buscar", "CHECA");
    PRINTA = botao("Visualizar", "PRINTA");
    verpri = botao("Imprimir", "verpri");
    auto* sbSaida = botao("Fechar", "sbSaida");
    grade->addWidget(CHECA, 4, 0);
    grade->addWidget(PRINTA, 4, 1);
    grade->addWidget(verpri, 4, 2);
    grade->addWidget(sbSaida, 4, 3);
    PRINTA->setVisible(false);
    verpri->setVisible(false);
    connect(CHECA, &QPushButton::clicked, this, &TREL_FATU::CHECAClick);
    connect(PRINTA, &QPushButton::clicked, this, &TREL_FATU::PRINTAClick);
    connect(verpri, &QPushButton::clicked, this, &TREL_FATU::verpriClick);
    connect(sbSaida, &QPushButton::clicked, this, &QDialog::close);
}

void TREL_FATU::CHECAClick()
{
    financeiro::FiltroDoFaturamento f;
    f.unidade = contexto_.unidadeDoCaption;
    f.ano = contexto_.ano;
    f.serie = serbox->currentText();
    f.turma = turbox->currentText();
    // In the plain dialog cbqt1 wins over CBano: with cbqt1 checked and CBano unchecked the mode
    // is SeisTitulos, not TabelaDoMes. If neither case applies, the filter keeps its initial mode.
    // r1 plays no part here, because there the summary is only another way to print the same rows.
    if (quelm_)
        f.modo = rbResumo->isChecked() ? ModoDoFaturamento::Resumo
                 : rbSerie->isChecked() ? ModoDoFaturamento::Serie
                                        : ModoDoFaturamento::Turma;
    else if (cbqt1->isChecked())
        f.modo = ModoDoFaturamento::SeisTitulos;
    else if (!CBano->isChecked())
        f.modo = ModoDoFaturamento::TabelaDoMes;
    linhas_ = ui::lidoOuAvisa(financeiro::buscaFaturamento(f));
    // Taken right after the read, so that boxes changed between search and print can't mismatch
    // the rows.
    escolhas_ = ui::EscolhasDaBusca(this);
    PRINTA->setVisible(linhas_.has_value());
    verpri->setVisible(linhas_.has_value());
}

void TREL_FATU::saida(bool visualizar)
{
    PRINTA->setVisible(false);
    verpri->setVisible(false);
    if (!linhas_)
        return;
    financeiro::OpcoesDoFaturamento o;
    o.ano = contexto_.ano;
    o.escola = contexto_.nomeDaEscola;
    o.parcela = escolhas_.texto(parbox);
    o.emissao = QDateTime::currentDateTime();
    o.quelm = quelm_;
    if (!quelm_) {
        // The enrolment option counts only together with the current year; with CBano unchecked,
        // tabelaDoMes is set instead.
        o.matricula = escolhas_.marcada(CBano) && escolhas_.marcada(cbmatr);
        o.tabelaDoMes = !escolhas_.marcada(CBano);
        o.comDesconto = escolhas_.marcada(CBdes);
    }
    // The parcel box is editable, so its text is tested by whether it yields a cut-off date in the
    // year. On refusal the output buttons are already hidden and the user has to search again.
    if (!financeiro::dataDeCorte(o.parcela, o.ano).isValid()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Parcela inválida: ") + o.parcela);
        return;
    }
    const bool resumo = quelm_ ? escolhas_.marcada(rbResumo) : escolhas_.marcada(r1);
    const bool seis = escolhas_.marcada(cbqt1);
    // The graphic report is made only for the plain list. The six-titles list and the summary go
    // to dot-matrix pages even when cbm is unchecked.
    if (!seis && !resumo && !escolhas_.marcada(cbm)) {
        relatorio::Relatorio r;
        financeiro::montaRelatorioDoFaturamento(r, *linhas_, o, contexto_.logo);
        if (visualizar)
            r.visualiza(this);
        else
            r.imprime();
        return;
    }
    std::optional<QHash<QString, int>> titulos;
    // The titles per student are read at print time, not by the search. An empty result means the
    // read failed, and nothing is opened for printing.
    if (seis && !(titulos = ui::lidoOuAvisa(financeiro::titulosPorAluno(contexto_.unidadeDoCaption, contexto_.ano))))
        return;
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    // The six-titles list is tested first, so it also wins when the summary box is checked.
    if (seis)
        financeiro::imprimeAteSeisTitulos(t, *linhas_, *titulos, o);
    else if (resumo)
        financeiro::imprimeResumoDoFaturamento(t, *linhas_, o);
    else
        financeiro::imprimeFaturamento(t, *linhas_, o);
    t.fecha();
}

void TREL_FATU::PRINTAClick() { saida(true); }

void TREL_FATU::verpriClick() { saida(false); }
