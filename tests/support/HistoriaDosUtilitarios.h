#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The year-end utilities "112 - Zerar Descontos" and "114 - MANUTENÇÃO
// MATRIC CONFIRMADAS" run again in November of the history, after the year
// turn, while the next year's parameter rows exist (one of them, the late
// unit's, saved with "Matrículas Efetuadas" left empty): 112 for the
// current year, whose rows the next year's run closed; 114 for the next
// year, already run; 112 for a year that has no parameter row. Each must
// refuse. Every row of every table is read before and after each of them.
namespace escolas {

struct Historia;

// A year-end utility the history ran where it must refuse: what it said and
// every row of the database it changed, added or removed, outside the
// gate's mark of the refused year's own parameter rows.
struct UtilitarioRecusado {
    QString utilitario;  // "112" or "114"
    QString ano;         // the school year selected
    QString unidade;     // the login's unit
    QString porque;      // why the history expects a refusal
    bool recusado = false;
    QString erro;        // what it said when it failed
    QStringList mudancas;
};

// The three refused runs, in the unit given, after the year turn of `ano`;
// kept in h.utilitariosRecusados. Empty, or what failed (a run that failed
// to read or write is kept too, not an error of the history).
QString utilitariosRecusados(Historia& h, const QString& ano, const QString& unidade);

// "114 - MANUTENÇÃO MATRIC CONFIRMADAS" as a clerk runs it for the school
// year after its moves (the first year's, in October, when its gate is
// still open): the history's children who left a unit saved "T" there with
// "Gerar Carnê" unticked, each record holding the titles of his months
// before he left. The records of the year (every unit) the ledger held
// before the run and those it holds after it (Livro::confirmaMatriculas),
// and the database's before and after; "unit/year/RGM" each.
struct ConfirmacaoDoAno {
    QString ano, unidade;  // the year selected and the login's unit
    bool executado = false;
    QString erro;          // what it said when it failed or refused
    QStringList doLivroAntes, doLivroDepois;
    QStringList doBancoAntes, doBancoDepois;
    // The records of the year the history saved for a newcomer who left
    // before any run billed him (Historia::semTitulo).
    QStringList semTitulo;
};

// That run, in the unit given; kept in h.confirmacoes. Empty, or what
// failed (a run that failed or refused is kept too).
QString confirmaAsMatriculas(Historia& h, const QString& ano, const QString& unidade);

// Every row of every table of the database ("COLUNA=valor|..."), by table,
// sorted; false with the error when a table could not be read.
bool todasAsLinhas(QMap<QString, QStringList>& linhas, QString* erro);

// The rows that left or entered between the two readings, each named; the
// rows of XOVDPAR of `anoDaTrava` (the gate's own mark) left out.
QStringList linhasMudadas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois,
                          const QString& anoDaTrava = {});

}  // namespace escolas
