#pragma once
#include "bank/TitulosDaRemessa.h"

#include <QDate>
#include <QString>

// The Banco do Brasil remittance of 250 columns: every unpaid title of the
// unit's one type and parcel of a school year that holds no number of the
// bank yet gets a nosso número (agreement number + the agreement's counter)
// and goes into the file with a message line. A title sent keeps its number
// and is not sent again.
namespace bank {

struct PedidoBancoDoBrasil {
    QString caminho;     // the file to write
    QString unidade;     // the parameters' unit (the logged unit)
    QString ano, tipo, parcela, rgm, dia, mes;
    double taxa = 0;     // clearing fee of the run, in reais
    QDate hoje;          // the run's date
};

// The folder of the Banco do Brasil remittances: setting
// PASTA_REMESSA_BANCO_DO_BRASIL, by default "REMESSA" under the working directory.
QString pastaRemessaBancoDoBrasil();
// The proposed file: the folder + MMYYYY + ".rem" of today (December proposes
// "01" and the next year); when a file has that name (a run of the month
// before), the first free "MMYYYY_2.rem"...: a file written is never
// written over.
QString caminhoProposto(const QDate& hoje);
// The fee typed in the box: its digits as cents ("2,80" is 2.80), 0 when none.
double leTaxaDeCompensacao(const QString& texto);

// One run in one unit of work: the titles stamped with their nosso número,
// PARCONT, PARNUMSEQ, the TRAILLER row and the file are kept together or not
// at all.
ResultadoDaRemessa geraRemessaBancoDoBrasil(const PedidoBancoDoBrasil& pedido);

}  // namespace bank
