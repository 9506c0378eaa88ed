#pragma once
#include "support/Livro.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A printed list read back as a reader checks it with a pencil: each total
// is the sum of the lines printed above it, and each line of a title the
// school's ledger holds prints the ledger's amounts. Nothing here asks the
// program or the tables what a line should say.
namespace escolas {

// How a list prints: the lines of its items, and its totals by label, each
// with its level (1 closes the items since the last total of any level; a
// higher level closes every item since the last total of its level or a
// higher one). An item line and a total print the same amounts, the last
// `colunas` amounts of the line. What names an item line on the page is
// its expression's captures "rgm" and "chave" (a date, a parcel).
struct FormaDaLista {
    QRegularExpression item;
    QList<std::pair<QString, int>> totais;
    int colunas = 1;
};

// Each total of the printed lines against the sum of the item lines above
// it, to the cent; a total not printed where items were printed, and a
// total printed with other amounts than the items', are findings too.
QStringList somasImpressas(const QString& nome, const QStringList& linhas, const FormaDaLista& forma);

// What the ledger says a printed line of a title shows: its amounts in
// cents, each of which may be one cent more where the ledger's arithmetic
// lies halfway between two cents.
struct LinhaDoLivro {
    QString titulo;
    QList<qint64> valores;
    QList<bool> empates;
    bool talvez = false;  // the program decides whether it is billed at all
};

// The printed lines by what names them on the page (an RGM and a date),
// each line's amounts, set against the ledger's lines of the same name:
// every ledger line must be printed with its amounts; a printed line the
// ledger does not account for is a title outside the ledger (refinanced,
// a family's, some events'), checked by the sum rule only and told in
// fora (the list's name, the line's name and amounts).
QStringList casaComOLivro(const QString& nome, QMap<QString, QList<QList<qint64>>> impressos,
                          const QMap<QString, QList<LinhaDoLivro>>& doLivro, QStringList* fora);

// The item lines of a printed list in the order printed: the line's index,
// what names it ("RGM chave") and its amounts. A line that prints no RGM
// (or no date) is of the RGM (or date) printed on the item line above it,
// as a list names a student (or a due date) once over his titles.
struct ItemImpresso {
    qsizetype linha = 0;
    QString nome;
    QList<qint64> valores;
};
QList<ItemImpresso> itensEmOrdem(const QStringList& linhas, const FormaDaLista& forma);
// The same by what names them, each with its amounts.
QMap<QString, QList<QList<qint64>>> itensImpressos(const QStringList& linhas, const FormaDaLista& forma);

// A printed page against the ledger: each total the sum of the lines above
// it, and each line of a title one of the ledger's lines of its name, at
// its amounts; a line no ledger line of its name accounts for is a finding
// that tells what the ledger holds there. Which titles the page must hold
// is not asked here.
QStringList paginaDoLivro(const QString& nome, const QStringList& linhas, const FormaDaLista& forma,
                          const QMap<QString, QList<LinhaDoLivro>>& doLivro);

}  // namespace escolas
