#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The bank return files of the demo school, written from its titles by the
// return layouts, in the folders the readers look in under `pasta` (the
// demo's folder, where the program runs):
//  - retorno/MEN<ddmmyy>.RET, Itaú: this month's open fees of the families
//    that pay at the Itaú, paid yesterday, and one payment whose nosso
//    número matches no title;
//  - Retorno/CB<ddmmyy>.RET, Bradesco: this month's open fees of the
//    Bradesco payers, paid yesterday;
//  - retorno/BKP<ddmmyy>.RET, an Itaú file already processed: the titles
//    the bank settled on its last payment day, for the automatic
//    settlements list.
// The Itaú nosso número follows the edition that reads it (3: RGM, parcel,
// last digit of the year; 10: RGM without its first digit, parcel, two
// digits of the year).
namespace bank {

struct ResultadoDosRetornosDaDemonstracao {
    bool ok = false;
    QString erro;
    QStringList arquivos;  // the files written, full paths
};

ResultadoDosRetornosDaDemonstracao gravaRetornosDaDemonstracao(const QString& pasta, int tipoEscola, const QDate& hoje);

}  // namespace bank
