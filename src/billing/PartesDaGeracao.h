#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDate;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class QWidget;
namespace masterdata { class GrupoDeOpcoes; }

// The boxes the booklet generation windows have in common, built the same
// way everywhere, and what the windows read from them.
namespace billing {

// A list of the numbers de..ate written with two digits.
QComboBox* listaDeDoisDigitos(QWidget* pai, const QString& nome, int de, int ate);
// "cbAnoLet": the years of the main window, on its current one; editable.
QComboBox* anoLetivoDaGeracao(QWidget* pai);
// "SERBOX" and "TURBOX": blank (all) and the series codes / classes A to J.
QComboBox* seriesDaGeracao(QWidget* pai);
QComboBox* turmasDaGeracao(QWidget* pai);
// "rgTipPag" on "Pagamento de Mensalidade" and "RGTIPMAT" on "G - Geral".
masterdata::GrupoDeOpcoes* tipoDePagamentoDaGeracao(QWidget* pai);
masterdata::GrupoDeOpcoes* tipoDeMatriculaDaGeracao(QWidget* pai);
// The payment type (T, P, R, A, M) and the enrolment type (N, B, D, F, S, G) chosen.
QString tipoDePagamentoEscolhido(const masterdata::GrupoDeOpcoes* grupo);
QString tipoDeMatriculaEscolhido(const masterdata::GrupoDeOpcoes* grupo);

struct ContaDeRemessa;
// "dbgCtc": the read-only grid of accounts, one row chosen at a time.
QTableWidget* gradeDeContas(QWidget* pai, const QStringList& cabecalhos);
// The accounts as rows of bank, agency and account, the first one chosen;
// gives their keys in row order.
QList<int> mostraContas(QTableWidget* grade, const QList<ContaDeRemessa>& contas);

// The boxes of the booklet generation windows, laid out the same way: the
// form (year, RGM with its search button, series, class, monthly or yearly,
// due day and month, parcel, the three choices) beside the payment and
// enrolment type groups, the progress bar and the status bar with
// " Registros:" and " Atual:". Yearly greys out the month, the parcel and
// the payment type and picks "Pagamento de Mensalidade".
struct CamposDoCarne {
    QComboBox* ano;
    QLineEdit* rgm;
    QPushButton* pesquisar;
    QComboBox *serie, *turma;
    masterdata::GrupoDeOpcoes *tipoDePagamento, *tipoDeMatricula;
    QRadioButton *mensal, *anual;
    QComboBox *dia, *mes, *parcela;
    QCheckBox *remessa, *valorTotal, *inadimplentes;
    QProgressBar* progresso;
    QLabel *registros, *atual;
    QStatusBar* barra;
    QHBoxLayout* meio;  // the form and the groups; the window adds its own beside them
};
CamposDoCarne camposDoCarne(QWidget* pai, const QString& nomeDoPesquisar);

// The log line of a run started from the boxes. The windows differ in the
// text before the year and in what an enrolment type not chosen writes.
QString linhaDoLogDaGeracao(const CamposDoCarne& c, const QString& antesDoAno, const QString& semTipoDeMatricula);

// The choices of a run as the boxes hold them, into either run's request.
template <typename Pedido>
void leCampos(const CamposDoCarne& c, Pedido& p)
{
    p.ano = c.ano->currentText().trimmed();
    p.serie = c.serie->currentText();
    p.turma = c.turma->currentText();
    p.rgm = c.rgm->text();
    p.tipo = tipoDePagamentoEscolhido(c.tipoDePagamento);
    p.tipoDeMatricula = tipoDeMatriculaEscolhido(c.tipoDeMatricula);
    p.anual = c.anual->isChecked();
    p.dia = c.dia->currentText().toInt();
    p.mes = c.mes->currentText().toInt();
    p.parcela = c.parcela->currentText();
    p.remessa = c.remessa->isChecked();
    p.valorTotal = c.valorTotal->isChecked();
    p.soInadimplentes = c.inadimplentes->isChecked();
}

// The remittance file of a run: its folder made, the default path of the
// day, an existing file overwritten only when the user agrees. nullopt
// (after the message) when the run must not go on.
std::optional<QString> arquivoDeRemessaDaGeracao(const QDate& hoje);

// The progress of a run: " Atual: n - name" and the bar, the window kept painted.
std::function<void(int, const QString&)> progressoDaGeracao(QLabel* atual, QProgressBar* barra);

}  // namespace billing
