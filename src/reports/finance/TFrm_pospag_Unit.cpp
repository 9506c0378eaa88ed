/*
 * Shows one student's titles for the school year in a grid and produces a report from the same
 * rows. The student comes from the Tovane window, from the last RGM located in the session, or
 * from the search button. CarregaAluno must run before CarregaTitulos, because it rewrites the RGM
 * field that the titles are read by. Grid and report both draw on linhas_, so they agree. One
 * flag, set at construction, selects the Sarvenelo behaviour for the title query and the report.
 */
#include "reports/finance/TFrm_pospag_Unit.h"

#include "app/Sessao.h"
#include "masterdata/AlunoEmTela.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>

namespace {

// A null value gives a blank cell, while zero goes through the mask, so a missing amount can be
// told from an amount of zero.
QString dinheiro(const QVariant& v)
{
    return v.isNull() ? QString() : ui::formataMascara(v.toDouble(), QStringLiteral("###,##0.00"));
}

void falhaNaConsulta(const QString& erro)
{
    ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler a posição de pagamentos.\n") + erro);
}

}  // namespace

TFrm_pospag_Unit::TFrm_pospag_Unit(QWidget* dono, bool sarvenelo) : QDialog(dono), sarvenelo_(sarvenelo)
{
    setObjectName(sarvenelo ? QStringLiteral("Frm_pospag_SV") : QStringLiteral("Frm_pospag_Unit"));
    setWindowTitle(QStringLiteral("Posição de pagamentos"));
    unidade_ = sessao().UnidadeAtual;
    ano_ = sessao().AnoLetivo;

    auto* grade = new QGridLayout(this);
    mkrgm = new QLineEdit(this);
    mkrgm->setObjectName(QStringLiteral("mkrgm"));
    // The RGM cannot be typed here; it is set by code, from the student window, the session or the
    // search.
    mkrgm->setReadOnly(true);
    mkrgm->setMaxLength(5);
    MKNOM = new QLabel(this);
    MKNOM->setObjectName(QStringLiteral("MKNOM"));
    lser = new QLabel(this);
    lser->setObjectName(QStringLiteral("lser"));
    lres = new QLabel(this);
    lres->setObjectName(QStringLiteral("lres"));
    BTNPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    BTNPesquisar->setObjectName(QStringLiteral("BTNPesquisar"));
    auto* btImp = new QPushButton(QStringLiteral("Relatório"), this);
    btImp->setObjectName(QStringLiteral("btImp"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("SpeedButton6"));
    for (QPushButton* b : {BTNPesquisar, btImp, fechar})
        b->setAutoDefault(false);
    grade->addWidget(new QLabel(QStringLiteral("RGM:"), this), 0, 0);
    grade->addWidget(mkrgm, 0, 1);
    grade->addWidget(BTNPesquisar, 0, 2);
    grade->addWidget(MKNOM, 0, 3, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Série:"), this), 1, 0);
    grade->addWidget(lser, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Responsável:"), this), 1, 2);
    grade->addWidget(lres, 1, 3, 1, 3);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumnCount(9);
    // The order of these nine labels must match the cell list in mostraLinhas.
    DBGrid1->setHorizontalHeaderLabels({"Tipo", "Vencimento", "Pagamento", "Valor Carnê", "vr liq", "Multa",
                                        "Valor Receber", "Valor Pago", "Baixa"});
    DBGrid1->verticalHeader()->setVisible(false);
    grade->addWidget(DBGrid1, 2, 0, 1, 6);
    grade->addWidget(btImp, 3, 4);
    grade->addWidget(fechar, 3, 5);
    connect(BTNPesquisar, &QPushButton::clicked, this, &TFrm_pospag_Unit::BTNPesquisarClick);
    connect(btImp, &QPushButton::clicked, this, &TFrm_pospag_Unit::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::enterAvanca(this);
    ui::escFecha(this);

    // The Tovane student window's student, else the one the generic window found last.
    if (const auto tovane = masterdata::alunoDaJanelaTovane()) {
        // The other window decides the student, so searching for a different one is not offered.
        BTNPesquisar->setVisible(false);
        mkrgm->setText(tovane->registro.aluno.value(QStringLiteral("ALUNUMMAT")).toString());
    } else {
        mkrgm->setText(sessao().UltimoRGMLocalizado);
    }
    CarregaAluno();
    CarregaTitulos();
}

TFrm_pospag_Unit::~TFrm_pospag_Unit() = default;

// Clears the grid, the labels and aluno_ before reading, so a blank RGM or a failed query cannot
// leave the previous student on screen.
void TFrm_pospag_Unit::CarregaAluno()
{
    linhas_.clear();
    mostraLinhas();
    // Copied first because the field is cleared on the next line.
    const QString rgm = mkrgm->text();
    mkrgm->clear();
    MKNOM->clear();
    lser->clear();
    lres->clear();
    aluno_ = {};
    if (rgm.trimmed().isEmpty())
        return;
    QString erro;
    const auto aluno = financeiro::carregaAlunoDaPosicao(unidade_, ano_, rgm, &erro);
    // The RGM field stays blank after a failure, which makes a following CarregaTitulos skip its
    // query.
    if (!aluno)
        return falhaNaConsulta(erro);
    aluno_ = *aluno;
    // The field takes the RGM from the loaded record, and CarregaTitulos then queries with that
    // text.
    mkrgm->setText(aluno_.rgm);
    MKNOM->setText(aluno_.nome);
    lser->setText(aluno_.serie);
    lres->setText(aluno_.responsavel);
}

void TFrm_pospag_Unit::CarregaTitulos()
{
    // Emptied first, so with a blank RGM or a failed read the refresh at the end shows an empty
    // grid instead of old rows.
    linhas_.clear();
    if (!mkrgm->text().trimmed().isEmpty()) {
        QString erro;
        const auto linhas = financeiro::carregaTitulosDaPosicao(unidade_, ano_, mkrgm->text(), sarvenelo_, &erro);
        if (!linhas)
            falhaNaConsulta(erro);
        else
            linhas_ = *linhas;
    }
    mostraLinhas();
}

void TFrm_pospag_Unit::mostraLinhas()
{
    // Sets the exact row count, so surplus rows from a longer earlier list disappear; zero rows
    // empties the grid.
    DBGrid1->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const financeiro::LinhaDaPosicao& l = linhas_[i];
        const QStringList celulas = {l.tipo, ui::dataBR(l.vencimento), ui::dataBR(l.pagamento), dinheiro(l.valorCarne),
                                     dinheiro(l.liquido), dinheiro(l.multa),
                                     dinheiro(l.receber), dinheiro(l.pago), l.baixa};
        for (int c = 0; c < celulas.size(); ++c)
            DBGrid1->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
}

void TFrm_pospag_Unit::BTNPesquisarClick()
{
    const QString escolhido = abrePesquisaDeAlunos(this);
    // Empty or non-numeric text converts to 0, so only a positive RGM replaces the student;
    // otherwise the current one stays and the titles are simply read again.
    if (escolhido.trimmed().toInt() > 0) {
        mkrgm->setText(escolhido);
        CarregaAluno();
    }
    CarregaTitulos();
}

// Reports the student and rows already loaded, without a new query.
void TFrm_pospag_Unit::btImpClick() { financeiro::relatorioDaPosicao(aluno_, linhas_, sarvenelo_)->visualiza(this); }
