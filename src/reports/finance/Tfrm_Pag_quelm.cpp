/*
 * Runs one report dialog for three editions, where the value given to the constructor decides
 * which options exist and which layout is printed. A search turns the controls into a filter, then
 * keeps the rows, the filter and a snapshot of the boxes. Printing and exporting work from those
 * three and not from the live controls, so a change made after the search can't put a wrong
 * heading over the rows. A search must therefore come first: without stored rows, imprime returns
 * at once. The output buttons appear when rows were found and are hidden again as soon as one
 * output starts.
 */
#include "reports/finance/Tfrm_Pag_quelm.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using financeiro::EdicaoDaRelacao;

// The edition is fixed for the life of the dialog, and the session context is read here once, so
// its unit, year and school name are those of the moment the dialog was built.
Tfrm_Pag_quelm::Tfrm_Pag_quelm(QWidget* dono, EdicaoDaRelacao edicao)
    : QDialog(dono), edicao_(edicao), contexto_(contextoDaSessao())
{
    const bool noVencimento = edicao == EdicaoDaRelacao::OskoVencto;
    setObjectName(edicao == EdicaoDaRelacao::Quelm ? QStringLiteral("frm_Pag_quelm")
                  : noVencimento                   ? QStringLiteral("frm_Pag_osko_2")
                                                   : QStringLiteral("frm_Pag_osko"));
    setWindowTitle(QStringLiteral("Relação de Mensalidades Atrasados"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(noVencimento ? QStringLiteral("RELAÇÃO DE PAGAMENTOS NO VENCIMENTO")
                                             : QStringLiteral("RELAÇÃO DE PAGAMENTOS"),
                                this),
                     0, 0, 1, 2);
    // caixaDoPeriodo receives dtpIni and dtpFin and btBuscarClick reads them later, so this call
    // has to stay before any search. Both dates start as today, which makes the first period a
    // single day.
    auto* periodo = financeiro::caixaDoPeriodo(this, QStringLiteral("Busca por Pagamento"), dtpIni, dtpFin,
                                               QDate::currentDate(), QDate::currentDate());
    grade->addWidget(periodo, 1, 0);
    auto* turma =
        financeiro::caixaDaTurma(this, QString(), listas::seriesDeTodasAsUnidades(), cbSer, cbTur);
    grade->addWidget(turma, 1, 1);

    auto* escolhas = new QGridLayout;
    grade->addLayout(escolhas, 2, 0, 1, 2);
    auto caixa = [this](const char* texto, const char* nome) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    // Options that an edition doesn't create keep the nullptr given in the class. Code that reads
    // them must test the pointer first, as tipo and btBuscarClick do.
    if (noVencimento) {
        ckbmen = radio("Mensalidades", "ckbmen");
        ckbmen->setChecked(true);
        ckbMat = radio("Matrículas", "ckbMat");
        ckbtd = radio("Todos", "ckbtd");
        escolhas->addWidget(ckbmen, 0, 0);
        escolhas->addWidget(ckbMat, 1, 0);
        escolhas->addWidget(ckbtd, 2, 0);
    } else {
        const bool quelm = edicao == EdicaoDaRelacao::Quelm;
        // This one radio serves two groupings: by RGM in Quelm and by family in Osko. Quelm starts
        // with the month option checked, Osko with this one.
        ckbPag = radio(quelm ? "Organizar por RGM" : "Organizar por familia", "ckbPag");
        ckbMes = radio("Organizar por Mês", "ckbMes");
        ckbDif = radio("Diferenças Mensais", "ckbDif");
        (quelm ? ckbMes : ckbPag)->setChecked(true);
        escolhas->addWidget(ckbDif, 0, 0);
        escolhas->addWidget(ckbMes, 1, 0);
        escolhas->addWidget(ckbPag, 2, 0);
        if (quelm) {
            CBmat = caixa("Material", "CBmat");
            CBres = caixa("Reserva", "CBres");
            CBmensal = caixa("Mesal. pagas no ano anterior", "CBmensal");
            escolhas->addWidget(CBmat, 0, 1);
            escolhas->addWidget(CBres, 1, 1);
            escolhas->addWidget(CBmensal, 2, 1);
        }
    }
    if (edicao != EdicaoDaRelacao::Quelm) {
        CBarq = caixa("ARQ. Excel", "CBarq");
        escolhas->addWidget(CBarq, 3, 0);
    }
    auto* btBuscar = financeiro::botao(this, "Buscar (F5)", "btBuscar");
    btVis = financeiro::botao(this, "Visualizar (F6)", "btVis");
    btImp = financeiro::botao(this, "Imprimir (F7)", "btImp");
    auto* fechar = financeiro::botao(this, "Fechar", "BitBtn4");
    grade->addWidget(btBuscar, 3, 0);
    grade->addWidget(btVis, 3, 1);
    grade->addWidget(btImp, 4, 0);
    grade->addWidget(fechar, 4, 1);
    // Starts with no outputs, as there are no rows to show yet. btVis and btImp must exist by now
    // because mostraSaidas uses both without a test.
    mostraSaidas(false);
    connect(btBuscar, &QPushButton::clicked, this, &Tfrm_Pag_quelm::btBuscarClick);
    connect(btVis, &QPushButton::clicked, this, &Tfrm_Pag_quelm::btVisClick);
    connect(btImp, &QPushButton::clicked, this, &Tfrm_Pag_quelm::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::teclasDeRelatorio(this, btBuscar, btVis, btImp);
}

// Every radio gets the dialog itself as parent, and Qt makes radios of one parent exclude each
// other, so the options form one group without a QButtonGroup. A radio for a separate choice would
// need its own parent or group.
QRadioButton* Tfrm_Pag_quelm::radio(const char* texto, const char* nome)
{
    auto* r = new QRadioButton(QString::fromUtf8(texto), this);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

void Tfrm_Pag_quelm::mostraSaidas(bool sim)
{
    btVis->setVisible(sim);
    btImp->setVisible(sim);
}

// Gives "P" for ckbmen and "M" for ckbMat. The result is empty when ckbtd is checked, and also in
// the editions that don't create these radios.
QString Tfrm_Pag_quelm::tipo() const
{
    if (ckbmen && ckbmen->isChecked())
        return QStringLiteral("P");
    if (ckbMat && ckbMat->isChecked())
        return QStringLiteral("M");
    return {};
}

void Tfrm_Pag_quelm::btBuscarClick()
{
    financeiro::FiltroDaEdicao f;
    f.edicao = edicao_;
    f.unidade = contexto_.unidadeDoCaption;
    f.anoLetivo = contexto_.ano;
    f.inicio = dtpIni->date();
    f.fim = dtpFin->date();
    // Each null test makes an option that this edition lacks count as unchecked.
    f.porParcela = ckbMes && ckbMes->isChecked();
    f.material = CBmat && CBmat->isChecked();
    f.reserva = CBres && CBres->isChecked();
    f.anoAnterior = CBmensal && CBmensal->isChecked();
    f.tipo = tipo();
    // The check runs before series and class are filled in, so it judges the other fields alone. A
    // refusal leaves the rows and filter of the last search as they were.
    const QString recusa = financeiro::validaFiltroDaEdicao(f);
    if (!recusa.isEmpty()) {
        ui::avisa(QStringLiteral("Atenção"), recusa);
        return;
    }
    // A class has no meaning without its series, so it is cleared on screen too, and the filter
    // read below matches what the user sees.
    if (cbSer->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    f.serie = cbSer->currentText();
    f.turma = cbTur->currentText();
    linhas_ = ui::lidoOuAvisa(financeiro::buscaRelacaoDaEdicao(f));
    // The filter is stored together with the rows, since imprime takes the period and type for the
    // heading from it.
    busca_ = f;
    escolhas_ = ui::EscolhasDaBusca(this);
    const bool achou = linhas_ && !linhas_->isEmpty();
    mostraSaidas(achou);
    // An empty list gets this message; a search that gave no result at all leaves linhas_ unset
    // and skips it.
    if (linhas_ && !achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void Tfrm_Pag_quelm::imprime(bool visualizar)
{
    if (!linhas_)
        return;  // nothing searched, or the export used the result
    mostraSaidas(false);
    // The file export takes the place of the preview and not of the printout: with CBarq marked at
    // the search, Visualizar exports while Imprimir still prints.
    if (visualizar && escolhas_.marcada(CBarq)) {
        exporta();
        return;
    }
    const bool diferencas = escolhas_.marcada(ckbDif);
    financeiro::CabecalhoDaRelacao c = edicao_ == EdicaoDaRelacao::OskoVencto
                                           ? financeiro::cabecalhoNoVencimento(busca_.tipo)
                                           : financeiro::cabecalhoDaEdicao(diferencas);
    financeiro::preencheCabecalho(c, contexto_.escolaDoCaption, busca_);
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    // The parcel layout is used for a preview. With visualizar false the same search falls through
    // to the family layout in Osko or the student layout in Quelm. The order of the tests matters:
    // OskoVencto comes first, then the differences, then this.
    const bool porParcela = visualizar && busca_.porParcela;
    if (edicao_ == EdicaoDaRelacao::OskoVencto)
        financeiro::imprimeNoVencimento(t, *linhas_, c, busca_.inicio, busca_.fim);
    else if (diferencas)
        financeiro::imprimeDiferencasDaEdicao(t, *linhas_, c);
    else if (porParcela)
        financeiro::imprimePorParcela(t, *linhas_, c, edicao_ == EdicaoDaRelacao::Osko);
    else if (edicao_ == EdicaoDaRelacao::Osko)
        financeiro::imprimePorFamilia(t, *linhas_, c);
    else
        financeiro::imprimePorAlunoQuelm(t, *linhas_, c);
    t.fecha();
}

// Needs linhas_ to be set, which imprime has checked. The file goes to the process's current
// directory, and the rows are dropped after a successful export, so another output needs a new
// search.
void Tfrm_Pag_quelm::exporta()
{
    QString erro;
    if (!financeiro::exportaRelacao(*linhas_, false, QDir::currentPath(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    ui::informa(QString(), QStringLiteral("Exportação Finalizada"));
    linhas_.reset();
}

void Tfrm_Pag_quelm::btVisClick() { imprime(true); }

void Tfrm_Pag_quelm::btImpClick() { imprime(false); }
