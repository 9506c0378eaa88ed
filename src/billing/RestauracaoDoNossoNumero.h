#pragma once
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <functional>

// Gives back to titles of the unit the nosso número and check digit that
// were lost, from a Banco do Brasil remittance file already sent: each title
// line (record "10", columns 1-2) names the RGM (194-198), the number
// (182-192), its digit (193) and the title's due date (173-178). The number
// goes to the RGM's title of bank 001 (or of no bank yet) due on that date;
// a title that has a number keeps it. The file is checked whole first: a
// line that is not 250 columns, or a title line whose number, digit, RGM or
// due date does not read, refuses it and nothing is restored. The RGMs that
// match no title go to "naoachou.txt" in the working directory, written anew
// on every run that reads the file.
namespace billing {

struct ResultadoDaRestauracao {
    enum class Situacao {
        CamposVazios,      // no file name, year or parcel
        ErroNaConsulta,    // the titles could not be read
        ArquivoIncorreto,  // the file could not be read
        ArquivoRecusado,   // a line is not of a remittance: erro names it, nothing was restored
        Desfeita,          // the database did not keep the changes
        Concluida,
    };
    Situacao situacao = Situacao::CamposVazios;
    QList<QSqlRecord> titulos;  // the titles of the year and parcel
    int restaurados = 0;
    int linhasDeTitulo = 0;  // title lines the file holds
    QStringList naoAchados;  // "Nao achou RGM - " + RGM
    QStringList falhas;      // titles whose update failed, with the reason
    bool naoAchouGravado = false;
    QString erro;
};

// The whole run is one unit of work; an update that fails is listed and the
// run goes on. aoRestaurar gets the 0-based line number of each title restored.
ResultadoDaRestauracao restauraNossoNumero(const QString& unidade, const QString& arquivo, const QString& ano,
                                           const QString& parcela,
                                           const std::function<void(int linha)>& aoRestaurar = {});

// What the window says at the end of a run that read the file: the titles
// restored and the RGMs not found; a run that restored nothing says so first,
// and why (a file without title lines is no Banco do Brasil remittance).
QString textoDoFimDaRestauracao(const ResultadoDaRestauracao& r, const QString& arquivo);

// The log line of a restored title.
QString linhaDeLogDaRestauracao(const QString& ano);

}  // namespace billing
