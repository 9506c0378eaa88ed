#pragma once
#include "app/Sessao.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// What the receipts, lists and labels share: the context a report window
// takes when it opens, the query runner, the payer and series rules, the
// fee after discount, the school header of the graphic reports and the
// sheet of labels.
namespace listas {

using relatorio::Linha;
using relatorio::Linhas;
// The rows a query read, or why it failed (the window shows it).
using Lidas = db::Lido<Linhas>;

// Taken from the session when a report window is created.
using Contexto = ContextoDaSessao;

// The period and the class a list's search read from its boxes. The window
// keeps the search's filter with the rows it found, and the page header says
// what the search read, never what the boxes hold when the list prints.
struct PeriodoETurma {
    QDate inicio, fim;
    QString serie, turma;
};

// A bound text compared with a short column: typed as a long text so that
// a value longer than the column compares as unequal instead of failing.
// The rule: DESIGN-NOTES.md, "What a box takes, and the database's own words".
#define LISTAS_TEXTO "CAST(? AS VARCHAR(200))"

// Runs a statement with bound values; the rows with upper-case column
// names, or the failure the window shows: a caption and text of the
// window's own go before the database's reason.
Lidas consulta(const QString& sql, const QVariantList& valores = {},
                               const QString& tituloDoErro = {}, const QString& textoDoErro = {});
// The same rows handed to `linha` one at a time as they are read, none
// kept; `inicio` runs before the first, and again when the statement runs
// over after a reconnection (the caller starts over then).
db::Resultado percorre(const QString& sql, const QVariantList& valores, const std::function<void()>& inicio,
                       const std::function<void(const Linha&)>& linha);

QString texto(const Linha& linha, const char* coluna);   // trimmed
double numero(const Linha& linha, const char* coluna);   // 0 when empty or not a number
db::Dinheiro dinheiro(const Linha& linha, const char* coluna);  // to 1/10,000; 0 when empty
bool preenchido(const Linha& linha, const char* coluna);  // not null and not blank

// The payer by ALUMAERES: "P" the father, "M" the mother, "T" the other
// payer, anything else no name. With maeSemPai the mother stands in for a
// blank father's name under "P".
QString pagador(const Linha& linha, bool maeSemPai);
// The responsible named by the lists' group headers and labels: as pagador,
// and "C" gives the student's RGM.
QString responsavelDaLista(const Linha& linha);

// The level a dot-matrix list's heading names by the series code:
// "  -  EDUCAÇÃO INFANTIL" for "N..", then by the second letter "E" normal
// course, "S" fundamental, "C" secondary, any other "  -  EDUCACAO INFANTIL".
QString nivelDoCabecalho(const QString& serie);

// The label the letters put after an overdue month by CARTIPPAG: "M"
// "(Matric.)", "P" "(Mens.)", "F" "(Matr. Parc.)"; any other type keeps the
// label of the title before.
QString rotuloDoTipo(const QString& tipo, const QString& anterior);

// CLADESSER, or CLADESSER2 for a student named under the nine-year scheme.
QString descricaoDaSerie(const Linha& linha);

// The student's own fee (HISVALOR) when above 0, else the class fee.
db::Dinheiro mensalidadeBase(const Linha& linha);
// A fee less a discount percentage, to the cent a title of that fee bills
// (db::Dinheiro::comDesconto).
db::Dinheiro comDesconto(db::Dinheiro base, db::Dinheiro percentual);
// A student's discount lies between 0 and 100. One stored outside (by older
// versions, whose box took 100,01) gives no fee a page may print: the lists
// print descontoInvalido() in the fee's place (the discount itself as
// stored), add nothing for it to a total, and the grant form leaves the
// year's amount blank.
bool descontoForaDaFaixa(db::Dinheiro percentual);
QString descontoInvalido();
// A money column of a row to the cent its page prints. Titles generated
// with a discount keep fractions of a cent (1.351,925), and amounts paid with
// a fine and interest too.
db::Dinheiro valorImpresso(const Linha& linha, const char* coluna);
// Each of the money columns of the rows replaced by the value to the cent
// its field prints (an empty one stays empty), for a graphic report whose
// total adds the column.
void poeValoresImpressos(Linhas& linhas, std::initializer_list<const char*> colunas);

// "JANEIRO" .. "DEZEMBRO" for 1..12; empty otherwise.
QString mesMaiusculo(int mes);
// "Janeiro" .. "Dezembro" for 1..12; empty otherwise.
QString mesCapitalizado(int mes);

// Series codes of XOVDCLA in CLANUMSEQ order: the unit's, or every unit's
// (a code once per unit that defines it). Empty when the query failed.
QStringList seriesDaUnidade(const QString& unidade);
QStringList seriesDeTodasAsUnidades();
QStringList letras(QChar de, QChar ate);  // "A".."J"
QStringList anos(int de, int ate);        // "1995".."2005"

// The school header of the graphic lists: logo at the top left, the name
// beside it in 12-point bold, "Emissão:" with the date at the top right.
void cabecalhoDaEscola(relatorio::Banda& banda, const Contexto& contexto, double largura, bool comEmissao = true,
                       bool emissaoEmNegrito = false);

// A sheet of labels: each label a detail band with its lines as the
// columns LINHA1.. of the rows.
struct FolhaDeEtiquetas {
    relatorio::Margens margens;
    int colunas = 3;
    double espaco = 3;
    double altura = 25.4;
    double esquerda = 1.5;   // mm from the label's left edge
    double largura = 62;     // width of a line
    QList<double> topos;     // top of each line below the label's top
    QList<bool> negrito;     // per line (missing: not bold)
    double pontos = 8;
};
// One row per label (its lines in order).
Linhas linhasDeEtiquetas(const QList<QStringList>& etiquetas);
void montaEtiquetas(relatorio::Relatorio& r, const FolhaDeEtiquetas& folha, const QList<QStringList>& etiquetas);

}  // namespace listas

namespace listas {
// The firms a school issues receipts for (edition 1): the school's own name
// first, then the names of the setting FIRMAS_RECIBO separated by ";".
QStringList firmasDoRecibo(const QString& escola);
}  // namespace listas
