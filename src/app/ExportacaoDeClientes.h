#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The students with their responsibles' addresses as a fixed-width text
// file for another system: each column filled with blanks to its width and
// followed by one blank, 308 characters a line.

struct ColunaDeExportacao {
    QString nome;
    int largura;
};

// The columns in the order of the file.
const std::vector<ColunaDeExportacao>& colunasDaExportacao();

// One row per column value, already cut to the columns' widths.
using LinhaDeExportacao = QStringList;

// Reads the enrolment records of the school year (every unit) with their
// student and responsible; false with `erro` when the reading fails.
bool leClientesParaExportacao(const QString& anoLetivo, QList<LinhaDeExportacao>* linhas, QString* erro);

// One line of the file (Latin-1, without the line end).
QByteArray linhaDoArquivo(const LinhaDeExportacao& linha);

// The whole file: every line ended by CR LF.
QByteArray conteudoDaExportacao(const QList<LinhaDeExportacao>& linhas);

// Replaces the file with the rows; an older file stays as it was when the
// new one cannot be written. false with `erro` then.
bool gravaExportacao(const QString& caminho, const QList<LinhaDeExportacao>& linhas, QString* erro);
