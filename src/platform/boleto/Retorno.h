#pragma once
#include "cnab/Retorno.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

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

// The occurrences of a return file one at a time, so a file of any size is
// read in a fixed amount of memory. The file is read twice, a line at a
// time: on opening it is checked whole (a missing file, a bank without a
// return reader or a file the bank readers would refuse, cnab::motivoDeRecusa,
// is an error with nothing read) and named by its content; then proxima
// gives its occurrences in file order. Those are the occurrences checked:
// when the second reading ends on other lines than the check read (the file
// changed in between), proxima ends with erro() saying so, and a caller
// that looks at erro() before committing keeps nothing of the file.
class LeitorDeOcorrencias {
public:
    // anoLetivo: the school year the reading works in; a payment date past
    // the end of the year after it (or after the clock's year) refuses the
    // file (cnab::ultimoDiaDoRetorno).
    LeitorDeOcorrencias(const TContaCorrente& conta, const QString& caminho, int anoLetivo = 0);
    // Occurrences already in hand, given in their order; no file is read.
    explicit LeitorDeOcorrencias(QList<Ocorrencia> ocorrencias);
    ~LeitorDeOcorrencias();

    // The file was opened and passed the check.
    bool certo() const { return erro_.isEmpty(); }
    // Why the file cannot be read, or the read error that stopped proxima.
    QString erro() const { return erro_; }
    // identidadeDoArquivo of the file's content; none for occurrences in hand.
    std::optional<QString> identidade() const { return identidade_; }
    // The next occurrence; false at the end of the file or on a read error
    // (erro() then says which).
    bool proxima(Ocorrencia& o);

private:
    std::optional<cnab::BancoDoRetorno> banco_;
    QString caminho_;
    QFile arquivo_;
    cnab::DuasLeituras leituras_;
    std::unique_ptr<cnab::LeitorDeRetorno> leitor_;
    QList<Ocorrencia> emMaos_;
    qsizetype proximaEmMaos_ = 0;
    std::optional<QString> identidade_;
    QString erro_;
};

struct LeituraDeRetorno {
    bool certo = false;
    QString erro;               // why the file could not be read
    QList<Ocorrencia> ocorrencias;
};

// Reads the whole file into a list, through LeitorDeOcorrencias: for a
// caller that keeps every occurrence anyway.
LeituraDeRetorno leRetorno(const TContaCorrente& conta, const QString& caminho);

}  // namespace boleto
