/*
 * Searches payments by period, series and class, then prints the rows found or exports them to a
 * file. The base window drives the steps through the overridden busca, imprime and mostraSaidas. A
 * search leaves its rows in linhas_ and a snapshot of the boxes in escolhas_, and both outputs
 * work from these without querying again. A finished export empties the rows and hides the
 * outputs, so another search has to come before the next one.
 */
#include "events/Tfrm_Pag_Mat_Pelud.h"
#include "app/CaixaDeSeries.h"

#include "billing/ExportacaoDePagamentos.h"
#include "db/Banco.h"
#include "events/Contexto.h"
#include "events/PagamentosDeMatriculas.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Gives the base window the object names and captions of its buttons. No caption is set for sair,
// which keeps the struct's own default, and the captions name the F keys that go with teclasF.
JanelaDeListagem::Botoes botoes()
{
    JanelaDeListagem::Botoes b;
    b.buscar = "btBuscar";
    b.textoBuscar = "Buscar (F5)";
    b.visualizar = "btVis";
    b.textoVisualizar = "Visualizar (F6)";
    b.imprimir = "btImp";
    b.textoImprimir = "Imprimir (F7)";
    b.sair = "BitBtn4";
    b.teclasF = true;
    return b;
}

}  // namespace

Tfrm_Pag_Mat_Pelud::Tfrm_Pag_Mat_Pelud(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("frm_Pag_Mat_Pelud"),
                       QStringLiteral("Relação de Pagamentos de Matrículas Parceladas "), botoes())
{
    campos()->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE PAGAMENTOS DE MATRÍCULAS PARCELADAS")), 0, 0, 1, 2);
    auto* periodo = new QGroupBox(QStringLiteral("Busca por Pagamento"));
    auto* gp = new QGridLayout(periodo);
    dtpIni = new QDateEdit(QDate::currentDate());
    dtpIni->setObjectName(QStringLiteral("dtpIni"));
    dtpFin = new QDateEdit(QDate::currentDate());
    dtpFin->setObjectName(QStringLiteral("dtpFin"));
    for (QDateEdit* d : {dtpIni, dtpFin}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    gp->addWidget(new QLabel(QStringLiteral("Inicial:")), 0, 0);
    gp->addWidget(dtpIni, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final:")), 1, 0);
    gp->addWidget(dtpFin, 1, 1);
    auto* turma = new QGroupBox(QStringLiteral("Busca por Turma"));
    auto* gt = new QGridLayout(turma);
    cbSer = new QComboBox;
    cbSer->setObjectName(QStringLiteral("cbSer"));
    cbSer->setEditable(true);
    preencheComSeries(cbSer);
    cbTur = new QComboBox;
    cbTur->setObjectName(QStringLiteral("cbTur"));
    cbTur->setEditable(true);
    cbTur->addItems({QString(), "A", "B", "C", "D", "E", "F", "G"});
    gt->addWidget(new QLabel(QStringLiteral("Série:")), 0, 0);
    gt->addWidget(cbSer, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Turma:")), 1, 0);
    gt->addWidget(cbTur, 1, 1);
    campos()->addWidget(periodo, 1, 0);
    campos()->addWidget(turma, 1, 1);
    Btarq = new QPushButton(QStringLiteral("Gerar arq excel"));
    Btarq->setObjectName(QStringLiteral("Btarq"));
    Btarq->setAutoDefault(false);
    llin = new QLabel;
    llin->setObjectName(QStringLiteral("llin"));
    campos()->addWidget(Btarq, 2, 0);
    campos()->addWidget(llin, 2, 1);
    connect(Btarq, &QPushButton::clicked, this, &Tfrm_Pag_Mat_Pelud::BtarqClick);
    // Comes last because the override also hides Btarq, which must exist by then. While the base
    // constructor runs, a virtual call cannot reach this override.
    mostraSaidas(false);
}

// Lets the export button follow the base's output buttons. Btarq is null until the constructor
// creates it, hence the test.
void Tfrm_Pag_Mat_Pelud::mostraSaidas(bool sim)
{
    JanelaDeListagem::mostraSaidas(sim);
    if (Btarq)
        Btarq->setVisible(sim);
}

int Tfrm_Pag_Mat_Pelud::busca()
{
    // A class is searched only within a series, so a blank series clears the class box too, on
    // screen as well as in the filter.
    if (cbSer->currentText().trimmed().isEmpty())
        cbTur->setCurrentText(QString());
    const auto linhas = eventos::pagamentosDeMatriculas(
        {unidade_, dtpIni->date(), dtpFin->date(), cbSer->currentText(), cbTur->currentText()});
    if (!linhas)
        return falhou(linhas.mensagem());
    // Reached only when the query succeeded; a failed search returns earlier and leaves the former
    // rows and snapshot untouched. Rows and snapshot are replaced together so that the heading of
    // the print matches its rows.
    linhas_ = *linhas;
    escolhas_ = ui::EscolhasDaBusca(this);
    // The search may run again at once.
    botaoBuscar->setEnabled(true);
    return int(linhas_.size());
}

// Takes the period, series and class from escolhas_, not from the boxes, since these can be
// changed between the search and the print.
void Tfrm_Pag_Mat_Pelud::imprime(matricial::Trabalho& t)
{
    eventos::imprimePagamentosDeMatriculas(t, linhas_,
                                           {unidade_, escolhas_.data(dtpIni), escolhas_.data(dtpFin), escolhas_.texto(cbSer),
                                            escolhas_.texto(cbTur)},
                                           eventos::escolaDaJanela(), QDateTime::currentDateTime());
}

void Tfrm_Pag_Mat_Pelud::BtarqClick()
{
    QString erro;
    // A failed export returns here with the rows and buttons kept, so it can be tried again
    // without a new search.
    if (!billing::exportaPagamentos(linhas_, 1, QDir::currentPath(), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return;
    }
    // Shows the last exported row as number, hyphen and name. It has to be read before linhas_ is
    // cleared, and last() may not be called on an empty list.
    if (!linhas_.isEmpty())
        llin->setText(linhas_.last().value(QStringLiteral("CARNUMMAT")).toString() + QLatin1Char('-')
                      + linhas_.last().value(QStringLiteral("ALUNOMALU")).toString());
    ui::informa(QStringLiteral("Atenção"), QStringLiteral("Exportação Finalizada"));
    linhas_.clear();
    mostraSaidas(false);
}
