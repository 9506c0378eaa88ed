/*
 * Shows how the payments of one month stand, as two tables by school level, one in reais and one
 * in percentages, and prints the same figures. A search adds up the titles, builds both tables
 * from that sum and stores them with the state of the controls. The printout uses the stored
 * tables and state, so it repeats the last search. Choosing another month hides the result until a
 * new search is made.
 */
#include "reports/finance/TrelIntCont_pelud.h"
#include "platform/ui/AvisoDeFalha.h"
#include "reports/finance/Comum.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds an empty table whose row 0 holds the column titles and whose column 0 holds the row
// labels, with the built-in headers hidden. linhas must be at least the number of labels plus one:
// 7 labels need 8 rows and 5 need 6.
QTableWidget* quadro(QWidget* dono, const char* nome, int linhas, const QStringList& rotulos)
{
    auto* g = new QTableWidget(linhas, 6, dono);
    g->setObjectName(QString::fromLatin1(nome));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setColumnWidth(0, 90);
    for (int c = 1; c < 6; ++c)
        g->setColumnWidth(c, 120);
    for (int l = 0; l < linhas; ++l)
        g->setRowHeight(l, 16);
    const QStringList titulos{"GERAL", "ED. INFANTIL", "EN. FUND. I", "EN. FUND. II", "ENSINO MÉDIO"};
    // The five titles go to columns 1 to 5, leaving the corner cell empty above the labels.
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(titulos.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        g->setItem(0, c + 1, item);
    }
    for (int l = 0; l < rotulos.size(); ++l)
        g->setItem(l + 1, 0, new QTableWidgetItem(rotulos.at(l)));
    return g;
}

// Writes the values one row down and one column right of their place in the list, past titles and
// labels: the value at 0,0 lands in cell 1,1. setItem deletes the item it replaces, so repeated
// searches don't pile up cells. Cells the list doesn't reach keep their old content.
void preenche(QTableWidget* g, const QList<QStringList>& linhas, Qt::Alignment alinhamento)
{
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas.at(l).size(); ++c) {
            auto* item = new QTableWidgetItem(linhas.at(l).at(c));
            item->setTextAlignment(alinhamento);
            g->setItem(l + 1, c + 1, item);
        }
}

}  // namespace

TrelIntCont_pelud::TrelIntCont_pelud(QWidget* dono) : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(QStringLiteral("relIntCont"));
    setWindowTitle(QStringLiteral("Controle de Pagamentos"));
    auto* grade = new QGridLayout(this);
    cbMes = new QComboBox(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    CBliq = new QCheckBox(QStringLiteral("Líquidos"), this);
    CBliq->setObjectName(QStringLiteral("CBliq"));
    auto botao = [this](const char* dica, const char* nome) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setText(QString::fromUtf8(dica));
        b->setFlat(true);
        // Keeps Enter from pressing a button, since QDialog makes its push buttons auto-default.
        b->setAutoDefault(false);
        return b;
    };
    auto* pesquisar = botao("Pesquisar", "sbPesquisar");
    btImprimir = botao("Pesquisar", "sbImprimir");
    btImprimir->setText(QStringLiteral("Imprimir"));
    auto* fechar = botao("Fechar", "sbFechar");
    grade->addWidget(new QLabel(QStringLiteral("Mês:"), this), 0, 0);
    grade->addWidget(cbMes, 0, 1);
    grade->addWidget(CBliq, 0, 2);
    grade->addWidget(pesquisar, 0, 3);
    grade->addWidget(btImprimir, 0, 4);
    grade->addWidget(fechar, 0, 5);
    pQuadros = new QWidget(this);
    pQuadros->setObjectName(QStringLiteral("pQuadros"));
    auto* vq = new QVBoxLayout(pQuadros);
    vq->addWidget(new QLabel(QStringLiteral("QUADRO DE CONTROLE DE PAGAMENTOS (EM R$)"), pQuadros));
    // The last label is blank because pesquisa writes it anew for each search.
    gridReais = quadro(pQuadros, "gridReais", 8,
                       {"TOTAL", "PAGO EM DIA", "PAGO DEPOIS", "PAGO", "NÃO PAGO", "MULTAS", QString()});
    vq->addWidget(gridReais);
    vq->addWidget(new QLabel(QStringLiteral("QUADRO DE CONTROLE DE PAGAMENTOS (EM %)"), pQuadros));
    gridPercentuais = quadro(pQuadros, "gridPercentuais", 6, {"PAGO EM DIA", "PAGO DEPOIS", "PAGO", "NÃO PAGO", "MULTAS"});
    vq->addWidget(gridPercentuais);
    grade->addWidget(pQuadros, 1, 0, 1, 6);
    mostraResultado(false);
    connect(pesquisar, &QPushButton::clicked, this, &TrelIntCont_pelud::pesquisa);
    connect(btImprimir, &QPushButton::clicked, this, &TrelIntCont_pelud::imprime);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // Figures of one month must not stand under the name of another. The connection is made after
    // the box is filled and the widgets exist, so filling it can't call mostraResultado too early.
    connect(cbMes, &QComboBox::currentIndexChanged, this, [this] { mostraResultado(false); });
    ui::escFecha(this);
}

// The tables and the print button appear and vanish together, so printing is offered just while
// its figures can be seen.
void TrelIntCont_pelud::mostraResultado(bool sim)
{
    pQuadros->setVisible(sim);
    btImprimir->setVisible(sim);
}

void TrelIntCont_pelud::pesquisa()
{
    const bool liquidos = CBliq->isChecked();
    // Row 7 is the eighth row of gridReais, the one left without a label; it is named when net
    // values are asked for and blank otherwise.
    gridReais->setItem(7, 0, new QTableWidgetItem(liquidos ? QStringLiteral("LÍQUIDOS") : QString()));
    // The box counts from 0 and the months from 1, so index 2 asks for month 3.
    const auto titulos = ui::lidoOuAvisa(financeiro::buscaControle(contexto_.unidadeAtual, contexto_.ano, cbMes->currentIndex() + 1));
    if (!titulos)
        return;
    if (titulos->isEmpty()) {
        ui::avisa(QStringLiteral("Busca"), QStringLiteral("Nada encontrado."));
        return;
    }
    // The net choice is read once at the top and given to both steps, so the sums and the table
    // rows follow the same setting.
    quadros_ = financeiro::quadrosDeControle(financeiro::acumulaControle(*titulos, liquidos), liquidos);
    preenche(gridReais, quadros_.reais, Qt::AlignRight | Qt::AlignVCenter);
    preenche(gridPercentuais, quadros_.percentuais, Qt::AlignCenter);
    // Stored after a successful search, for imprime to read; ticking CBliq later doesn't change
    // the printout.
    escolhas_ = ui::EscolhasDaBusca(this);
    mostraResultado(true);
}

void TrelIntCont_pelud::imprime()
{
    // The tables are empty until a first search has found titles.
    if (quadros_.reais.isEmpty())
        return;
    financeiro::CabecalhoDoControle c;
    c.escola = contexto_.nomeDaEscola;
    c.ano = contexto_.ano;
    // The month comes from the stored index, with the same step from 0-based to 1-based as in the
    // search.
    c.mes = escolhas_.indice(cbMes) + 1;
    c.emissao = QDateTime::currentDateTime();
    c.liquidos = escolhas_.marcada(CBliq);
    matricial::Trabalho t(matricial::formato66x80());
    // This dialog has a single output, and it passes true, the value the other report dialogs use
    // for a preview.
    financeiro::abreImpressao(t, true);
    financeiro::imprimeControle(t, quadros_, c);
    t.fecha();
}
