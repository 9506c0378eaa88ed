#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The occurrences of a bank return file read for an account of the
// component (Itaú 341 and Bradesco 237, CNAB 400; Banco do Brasil 001).
namespace boleto {

class TContaCorrente;

struct Ocorrencia {
    int linha = 0;
    QString nossoNumero;
    QString codigo;             // the occurrence code, "06" a payment (Itaú, Bradesco)
    bool pago = false;          // every line of a Banco do Brasil file is a payment
    QString textoDataPagamento;
    QDate dataPagamento;        // invalid when not a date
    qint64 valorPago = 0;       // cents
    qint64 multa = 0;           // cents, fine and interest
    QDate dataCredito;          // invalid when blank or not a date
};

struct LeituraDeRetorno {
    bool certo = false;
    QString erro;               // why the file could not be read
    QList<Ocorrencia> ocorrencias;
};

// Reads the file; a missing file, a bank without a return reader or a file
// the bank readers would refuse (cnab::motivoDeRecusa) is an error with
// nothing read.
LeituraDeRetorno leRetorno(const TContaCorrente& conta, const QString& caminho);

}  // namespace boleto
