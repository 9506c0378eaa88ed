#pragma once
#include <QString>
#include <QStringList>

// The older remittance: the run's choices go into the one-row dBASE table
// XOVDWIN.DBF and a batch file of the installation writes the file.
namespace bank {

struct EscolhasDaRemessa {
    int ano = 0, dia = 0, mes = 0;
    QString tipo, parcela;
    QStringList mensagens;  // four lines
};

// The folder of XOVDWIN.DBF: the older system's tables folder (db::pastaDoAliasfina).
QString pastaDaTabelaDeTrabalho();

// Writes the table with the one row of choices under `caminho`, exactly that
// name, its texts in the code page it declares (1252); false with erro when
// a message holds a character that page lacks or the table cannot be
// written, and then the table that was there stays as it was.
bool gravaXovdwin(const QString& caminho, const EscolhasDaRemessa& escolhas, QString* erro);

// Starts "reme.BAT" (agrupar) or "reme1.BAT" from the working directory,
// without a shell and without waiting; false with erro when it is missing
// or cannot be started.
bool iniciaLote(bool agrupar, QString* erro);

}  // namespace bank
