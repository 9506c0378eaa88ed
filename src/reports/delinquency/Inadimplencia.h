#pragma once
#include "app/Sessao.h"
#include "reports/common/Listas.h"
#include "db/Dinheiro.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace matricial {
class Trabalho;
struct Formato;
}

// What the overdue lists and the collection letters share: running a query
// (a failure is told, never shown as an empty result), the choice of the
// overdue titles of a unit, the payer of a student, the value of a title
// and its corrected value, the month names and the series levels.
namespace inadimplencia {

using relatorio::Linha;
using relatorio::Linhas;
using listas::Lidas;

// The reports' one query runner: the rows, or why the query failed for the
// window to show.
using listas::consulta;

QString texto(const Linha& linha, const char* coluna);
QDate data(const Linha& linha, const char* coluna);
double numero(const Linha& linha, const char* coluna);
// A money column read to 1/10,000 of a real.
db::Dinheiro dinheiro(const Linha& linha, const char* coluna);

// The name of who pays by ALUMAERES: "P" the father, "M" the mother, "T"
// the other payer, anything else none.
QString nomeDoPagador(const Linha& linha);
// CARVALCAR when set and above zero, else the series' fee CLAVALIND, to the
// cent the lists print and add.
db::Dinheiro valorDoTitulo(const Linha& linha);
// CARVALCAR with 2 % fine and 0.1 % a day from CARDATVEN to today, to the
// cent the lists and letters print and add.
db::Dinheiro valorCorrigido(const Linha& linha, const QDate& hoje);

// "JANEIRO".."DEZEMBRO", "Janeiro".."Dezembro" (1 to 12; empty outside).
using listas::mesCapitalizado;
using listas::mesMaiusculo;

// Unpaid: a payment date empty or before 01/01/1950, before 01/01/1900, or
// only an empty one.
enum class Corte { Antes1950, Antes1900, SoNulo };
enum class Ordem { RgmParcela, FamiliaRgmParcela, VencimentoFamiliaRgmParcela };

// The overdue titles of a unit, joined with the enrolment record of the
// title's year, the student, the family and the series.
// The period is of due dates, both included; the series and class are
// optional, a class without a series is ignored.
struct FiltroDeAtrasados : listas::PeriodoETurma {
    QString unidade;
    QStringList tiposIguais;       // each adds CARTIPPAG = type
    QStringList tiposExcluidos;    // each adds CARTIPPAG <> type
    std::optional<QDate> vencidoAntesDe;  // due before this day (today)
    Corte corte = Corte::Antes1950;
    QString anoLetivo;             // CARANOLET; empty for any year
    QString banco;                 // CARNUMBAN; empty for any
    bool excluiTransferidos = false;  // the months his year's enrolment no longer bills (db::matriculaCobraOMes)
    bool soValorPositivo = false;     // CARVALCAR > 0
    Ordem ordem = Ordem::RgmParcela;
};
db::Lido<Linhas> buscaAtrasados(const FiltroDeAtrasados& filtro);

// The first row of each school year and student ("HISANOLET|RGM", the RGM
// from the column given).
QHash<QString, Linha> primeiraPorAnoEAluno(const Linhas& linhas, const char* colunaDoRgm);


// What a report window takes from the session when it is made.
using Contexto = ContextoDaSessao;

// A dot-matrix job with the title: imprime writes its pages, then it goes to
// the preview or the printer.
void naMatricial(const matricial::Formato& formato, const QString& titulo, bool visualizar,
                 const std::function<void(matricial::Trabalho&)>& imprime);
// The graphic report to the preview (over dono) or the printer.
void mostraOuImprime(relatorio::Relatorio& relatorio, bool visualizar, QWidget* dono);

}  // namespace inadimplencia
