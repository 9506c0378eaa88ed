/*
 * Lists school discounts in one of four modes, chosen by radio button, and outputs them as a
 * graphic report or as dot-matrix pages. CONFClick takes the widgets' state through filtro, keeps
 * it in pesquisado_ and reads the matching rows into linhas_. The two output buttons then call
 * imprime, which relies on that pair, so a radio button changed after the search does not alter
 * how the rows are printed. The output buttons are hidden until a search succeeds and again as
 * soon as an output starts.
 */
#include "reports/finance/TREL_VEN2.h"
#include "app/CaixaDeSeries.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using financeiro::ModoDeDescontos;

TREL_VEN2::TREL_VEN2(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("REL_VEN2"));
    setWindowTitle(QStringLiteral("Relação de Descontos"));
    // Unit and year are fixed when the dialog opens; every search made from it uses these values.
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    cbSerie = new QComboBox(this);
    cbSerie->setObjectName(QStringLiteral("cbSerie"));
    cbSerie->setEditable(true);
    preencheComSeries(cbSerie);
    cbTUR = new QComboBox(this);
    cbTUR->setObjectName(QStringLiteral("cbTUR"));
    cbTUR->setEditable(true);
    cbTUR->addItems({QString(), "A", "B", "C"});
    CBanoatu = new QCheckBox(QStringLiteral("Ano atual"), this);
    CBanoatu->setObjectName(QStringLiteral("CBanoatu"));
    CBanoatu->setChecked(true);
    cbdtur = new QCheckBox(QStringLiteral("Considerar desconto da turma"), this);
    cbdtur->setObjectName(QStringLiteral("cbdtur"));
    cbdtur->setChecked(sessao().TipoEscola == 6);
    auto* modos = new QGroupBox(this);
    auto* lm = new QVBoxLayout(modos);
    // Each radio button gets the group box as parent, which makes the four exclude one another.
    auto modo = [modos, lm](const char* texto, const char* nome) {
        auto* b = new QRadioButton(QString::fromUtf8(texto), modos);
        b->setObjectName(QString::fromLatin1(nome));
        lm->addWidget(b);
        return b;
    };
    rbdes = modo("Descontos em geral", "rbdes");
    rbm = modo("Imprime em matricial", "rbm");
    rb100 = modo("Alunos com 100% de  desconto", "rb100");
    rbdesa = modo("Descontos individuais", "rbdesa");
    // Checked before the toggled handlers are connected, so none of them runs for this first
    // choice; the month box is therefore disabled by hand below.
    rbdes->setChecked(true);
    cbpar = new QComboBox(this);
    cbpar->setObjectName(QStringLiteral("cbpar"));
    for (int m = 1; m <= 12; ++m)
        cbpar->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    // In an editable combo box this sets the edit text, and filtro reads that text, not the index.
    cbpar->setCurrentText(QStringLiteral("05"));
    cbpar->setEnabled(false);
    auto* conf = financeiro::botao(this, QStringLiteral("Pesquisar"), "CONF");
    visua = financeiro::botao(this, QStringLiteral("Visualizar"), "visua");
    PRINTA = financeiro::botao(this, QStringLiteral("Imprimir"), "PRINTA");
    auto* saida = financeiro::botao(this, QStringLiteral("Sair"), "sbSaida");
    grade->addWidget(new QLabel(QStringLiteral("Série"), this), 0, 0);
    grade->addWidget(cbSerie, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turma"), this), 1, 0);
    grade->addWidget(cbTUR, 1, 1);
    grade->addWidget(CBanoatu, 2, 0);
    grade->addWidget(cbdtur, 2, 1);
    grade->addWidget(modos, 3, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Mes ref.:"), this), 4, 0);
    grade->addWidget(cbpar, 4, 1);
    grade->addWidget(conf, 5, 0);
    grade->addWidget(visua, 5, 1);
    grade->addWidget(PRINTA, 6, 0);
    grade->addWidget(saida, 6, 1);
    financeiro::mostraSaidas(nullptr, visua, PRINTA, false);
    // The toggled signal also fires when a button loses its check, hence the test of marcado in
    // these handlers. Only rbdesa enables the month box and only rbdes disables it; choosing rbm
    // or rb100 leaves it as it was.
    connect(rbdesa, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            cbpar->setEnabled(true);
    });
    connect(rbdes, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            cbpar->setEnabled(false);
    });
    // Choosing the 100 % mode presets both boxes but does not lock them: the user can change them
    // again before searching.
    connect(rb100, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) {
            CBanoatu->setChecked(true);
            cbdtur->setChecked(false);
        }
    });
    connect(conf, &QPushButton::clicked, this, &TREL_VEN2::CONFClick);
    connect(visua, &QPushButton::clicked, this, &TREL_VEN2::visuaClick);
    connect(PRINTA, &QPushButton::clicked, this, &TREL_VEN2::PRINTAClick);
    connect(saida, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

TREL_VEN2::~TREL_VEN2() = default;

financeiro::FiltroDeDescontos TREL_VEN2::filtro() const
{
    financeiro::FiltroDeDescontos f;
    f.unidade = unidade_;
    f.ano = ano_;
    f.serie = cbSerie->currentText();
    f.turma = cbTUR->currentText();
    f.anoAtual = CBanoatu->isChecked();
    f.descontoDaTurma = cbdtur->isChecked();
    // One button is checked at a time, so the order of the tests doesn't matter; rbdes is the case
    // left at the end.
    f.modo = rbm->isChecked()     ? ModoDeDescontos::Matricial
             : rb100->isChecked() ? ModoDeDescontos::Cem
             : rbdesa->isChecked() ? ModoDeDescontos::Individuais
                                   : ModoDeDescontos::Geral;
    // The month is copied in every mode, even while its box is disabled, so it is the mode that
    // tells whether it was asked for.
    f.parcela = cbpar->currentText();
    return f;
}

void TREL_VEN2::CONFClick()
{
    pesquisado_ = filtro();
    // Individual discounts are read title by title, the other three modes student by student. The
    // rows differ in kind, so they must be printed with the mode they were read with.
    const auto linhas = pesquisado_.modo == ModoDeDescontos::Individuais ? financeiro::titulosComDesconto(pesquisado_)
                                                                         : financeiro::alunosComDesconto(pesquisado_);
    // Emptied before the result is tested, so a failed read leaves no rows of an earlier search
    // behind.
    linhas_.clear();
    if (!linhas) {
        financeiro::mostraSaidas(nullptr, visua, PRINTA, false);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os descontos.\n") + linhas.mensagem());
        return;
    }
    linhas_ = *linhas;
    // Shown after any successful read, even one that returned no rows.
    financeiro::mostraSaidas(nullptr, visua, PRINTA, true);
}

void TREL_VEN2::imprime(bool visualizar)
{
    // The buttons go first, so a second output needs another search.
    financeiro::mostraSaidas(nullptr, visua, PRINTA, false);
    const QDateTime agora = QDateTime::currentDateTime();
    // Only the general mode has a graphic report, and its rows pass through linhasDeDesconto
    // first. The other three modes fall through to the dot-matrix job below.
    if (pesquisado_.modo == ModoDeDescontos::Geral) {
        const QImage logo = sessao().Logotipo;
        auto r = financeiro::relatorioDeDescontos(financeiro::linhasDeDesconto(linhas_, pesquisado_), sessao().UniNome,
                                                  logo, agora);
        if (visualizar)
            r->visualiza(this);
        else
            r->imprime();
        return;
    }
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    // Mode and rows both come from the last search; the school name and the time are taken at the
    // moment of printing.
    financeiro::imprimeDescontos(t, linhas_, pesquisado_.modo, ano_, financeiro::escolaDoCaption(), agora);
    t.fecha();
}

void TREL_VEN2::visuaClick() { imprime(true); }

void TREL_VEN2::PRINTAClick() { imprime(false); }
