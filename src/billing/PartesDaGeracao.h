#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QDate;
class QLabel;
class QProgressBar;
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

// The remittance file of a run: its folder made, the default path of the
// day, an existing file overwritten only when the user agrees. nullopt
// (after the message) when the run must not go on.
std::optional<QString> arquivoDeRemessaDaGeracao(const QDate& hoje);

// The progress of a run: " Atual: n - name" and the bar, the window kept painted.
std::function<void(int, const QString&)> progressoDaGeracao(QLabel* atual, QProgressBar* barra);

}  // namespace billing
