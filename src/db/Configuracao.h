#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {

// Settings of the workstation: the file "morvaline.conf" beside "caminho.txt"
// (the working directory), each key overridable by MORVALINE_<KEY> in the
// environment. A missing key gives the default.
//
// The file holds one "KEY=value" a line. Keys are taken in any case; the
// value is everything after the first "=", blanks at both ends removed and
// nothing else changed (commas, ";", "#" and quotes are part of it). Lines
// that start with ";" or "#" are comments; "[section]" lines are allowed and
// ignored. A line that is none of these is reported by
// problemasDaConfiguracao and the other lines still count.
QString configuracao(const QString& chave, const QString& padrao = {});

// The folder of the older system's dBASE tables (its alias "aliasfina"):
// setting PASTA_ALIASFINA, by default the working directory; a relative
// folder is taken from the working directory. The remittance launcher
// writes its work table here and the e-mail notice reads its tables here.
QString pastaDoAliasfina();

struct LeituraDaConfiguracao {
    QMap<QString, QString> valores;  // by upper-case key
    QStringList problemas;           // the file cannot be read, or lines not understood
};

LeituraDaConfiguracao leConfiguracao(const QString& arquivo);

// What is wrong with the working directory's "morvaline.conf" (empty when
// it is fine or absent): the program shows it at start.
QStringList problemasDaConfiguracao();

// Sets keys in the file (creating it readable by its owner only), keeping
// every other line as it was. False with erro set when it cannot be written.
bool gravaConfiguracao(const QString& arquivo, const QMap<QString, QString>& valores, QString* erro = nullptr);

}  // namespace db
