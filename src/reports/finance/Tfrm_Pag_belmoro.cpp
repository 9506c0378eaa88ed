/*
 * Searches the titles paid in a period and sends them to dot-matrix pages or to an export, in two
 * models that share this one dialog. The model decides which check boxes exist and goes along with
 * the search, the page header and the export. btBuscarClick() replaces the rows, the filter and
 * the saved check boxes together, and the output methods read only those copies. The view button
 * can turn into an export, while the print button goes straight to the pages.
 */
#include "reports/finance/Tfrm_Pag_belmoro.h"
#include "app/CaixaDeSeries.h"
#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "billing/ExportacaoDePagamentos.h"
#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/ListaDePagamentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

using financeiro::LayoutDePagamentos;

// The school year and the unit are copied from the session here and used by every search of this
// window, so a later change in the session doesn't affect them.
Tfrm_Pag_belmoro::Tfrm_Pag_belmoro(QWidget* dono, int modelo) : QDialog(dono), modelo_(modelo)
{
    setObjectName(modelo == 2 ? QStringLiteral("frm_Pag_belmoro2") : QStringLiteral("frm_Pag_belmoro"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    ano_ = sessao().AnoLetivo;
    unidade_ = sessao().unidadeDaLegenda();
    auto* grade = new QGridLayout(this);
    auto* periodo = financeiro::caixaDoPeriodo(this, QStringLiteral("Busca por Pagamento"), dtpIni, dtpFin,
                                               QDate::currentDate(), QDate::currentDate());
    const QStringList series = seriesParaJanela();
    auto* turma = financeiro::caixaDaTurma(this, QStringLiteral("Busca por Turma"), series, cbSer, cbTur);
    grade->addWidget(periodo, 0, 0);
    grade->addWidget(turma, 0, 1);

    ckbDif = new QRadioButton(QStringLiteral("Diferenças Mensais"), this);
    ckbDif->setObjectName(QStringLiteral("ckbDif"));
    ckbMes = new QRadioButton(QStringLiteral("Organizar por Mês"), this);
    ckbMes->setObjectName(QStringLiteral("ckbMes"));
    ckbMes->setChecked(true);
    ckbPag = new QRadioButton(QStringLiteral("Organizar por RGM"), this);
    ckbPag->setObjectName(QStringLiteral("ckbPag"));
    grade->addWidget(ckbDif, 1, 0);
    grade->addWidget(ckbMes, 2, 0);
    grade->addWidget(ckbPag, 3, 0);
    // Creates a check box owned by the dialog. The caption is read as UTF-8, and the object name
    // as Latin-1.
    auto caixa = [this](const char* texto, const char* nome) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    // Only the boxes of the current model are created and the others stay null, so code that reads
    // them directly must test the model first.
    if (modelo == 1) {
        CBmat = caixa("Material", "CBmat");
        CBres = caixa("Reserva", "CBres");
        CBmensal = caixa("Mesal. pagas no ano anterior", "CBmensal");
        CBeve = caixa("Eventos", "CBeve");
        grade->addWidget(CBmat, 1, 1);
        grade->addWidget(CBres, 2, 1);
        grade->addWidget(CBmensal, 3, 1);
        grade->addWidget(CBeve, 4, 1);
    } else {
        CkBliq = caixa("Liquido", "CkBliq");
        grade->addWidget(CkBliq, 1, 1);
    }
    CBarq = caixa("ARQ. Excel", "CBarq");
    grade->addWidget(CBarq, 4, 0);

    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    Btarq = financeiro::botao(this, "Gerar arq excel", "Btarq");
    auto* fechar = financeiro::botao(this, "Fechar", "BitBtn4");
    llin = new QLabel(this);
    llin->setObjectName(QStringLiteral("llin"));
    grade->addWidget(btBuscar, 5, 0);
    grade->addWidget(btVis, 5, 1);
    grade->addWidget(btImp, 6, 0);
    grade->addWidget(fechar, 6, 1);
    grade->addWidget(llin, 7, 0, 1, 2);
    // Never shown and not placed in the layout; btVisClick() calls the export itself when "ARQ.
    // Excel" was ticked.
    Btarq->setVisible(false);
    mostraSaidas(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_Pag_belmoro::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_Pag_belmoro::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_Pag_belmoro::btImpClick);
    connect(Btarq, &QPushButton::clicked, this, &Tfrm_Pag_belmoro::BtarqClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
    ui::escFecha(this);
}

void Tfrm_Pag_belmoro::mostraSaidas(bool sim)
{
    btVis->setVisible(sim);
    btImp->setVisible(sim);
}

void Tfrm_Pag_belmoro::btBuscarClick()
{
    financeiro::FiltroDePagamentos f;
    f.modelo = modelo_;
    f.unidade = unidade_;
    f.anoLetivo = ano_;
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    // A class chosen without a grade is cleared, on screen as well as for the filter, before
    // either field is read.
    if (cbSer->currentText().trimmed().isEmpty() && !cbTur->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    f.serie = cbSer->currentText().trimmed();
    f.turma = cbTur->currentText().trimmed();
    // These four boxes exist only in model 1; in model 2 the pointers are null and the filter
    // keeps its initial values.
    if (modelo_ == 1) {
        f.material = CBmat->isChecked();
        f.reserva = CBres->isChecked();
        f.anoAnterior = CBmensal->isChecked();
        f.eventos = CBeve->isChecked();
    }
    // True only for "Organizar por Mês"; the other two choices both give false and are told apart
    // later by the saved state of ckbDif.
    f.porParcela = ckbMes->isChecked();
    const auto linhas = financeiro::buscaPagamentos(f);
    // A failed read returns before anything is replaced, so the rows of the previous search stay
    // together with their own filter and check boxes.
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os pagamentos.\n") + linhas.mensagem());
        return;
    }
    // These three must change together: the pages take their rows, heading and layout from them.
    linhas_ = *linhas;
    busca_ = f;
    escolhas_ = ui::EscolhasDaBusca(this);
    mostraSaidas(!linhas_.isEmpty());
    if (linhas_.isEmpty())
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

// visualizar is passed on to open the job, while comoNaVisualizacao decides whether the order of
// the search may choose the layout. The callers pass true for both or false for both.
void Tfrm_Pag_belmoro::imprime(bool visualizar, bool comoNaVisualizacao)
{
    mostraSaidas(false);
    LayoutDePagamentos layout = LayoutDePagamentos::PorAluno;
    // The differences layout comes first. After a search by month, the view button then gives
    // PorParcela and the print button PorAluno.
    if (escolhas_.marcada(ckbDif))
        layout = LayoutDePagamentos::Diferencas;
    else if (comoNaVisualizacao && busca_.porParcela)
        layout = LayoutDePagamentos::PorParcela;
    financeiro::CabecalhoDePagamentos c;
    // The school name is read from the session at print time, unlike the period, grade and class,
    // which come from the saved filter.
    c.escola = contextoDaSessao().escolaDoCaption;
    c.inicio = busca_.inicio;
    c.fim = busca_.fim;
    c.serie = busca_.serie;
    c.turma = busca_.turma;
    c.emissao = QDateTime::currentDateTime();
    c.modelo = modelo_;
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    financeiro::imprimePagamentos(t, linhas_, layout, c, escolhas_.marcada(CkBliq));
    t.fecha();
}

void Tfrm_Pag_belmoro::btVisClick()
{
    // Uses the box as it was at search time, so ticking it afterwards has no effect until the next
    // search.
    if (escolhas_.marcada(CBarq)) {
        mostraSaidas(false);
        BtarqClick();
        return;
    }
    imprime(true, true);
}

void Tfrm_Pag_belmoro::btImpClick() { imprime(false, false); }

// Exports to the process's current directory. A failure keeps the rows; a success empties the
// list, so another output needs a new search.
void Tfrm_Pag_belmoro::BtarqClick()
{
    QString erro;
    if (!billing::exportaPagamentos(linhas_, modelo_, QDir::currentPath(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // The label shows the last row exported, so it is filled before the list is cleared; last()
    // requires at least one row.
    if (!linhas_.isEmpty())
        llin->setText(linhas_.last().value(QStringLiteral("CARNUMMAT")).toString() + QLatin1Char('-')
                      + linhas_.last().value(QStringLiteral("ALUNOMALU")).toString());
    ui::informa(QStringLiteral("Atenção"), QStringLiteral("Exportação Finalizada"));
    linhas_.clear();
}
