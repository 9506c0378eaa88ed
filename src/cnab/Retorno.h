#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// CNAB 400 return files of Itaú and Bradesco: the columns the return readers
// use (layouts/RetornoItau400.cpp, layouts/RetornoBradesco400.cpp) and one
// reader for both. The reader only parses; what to settle is the caller's.
namespace cnab {

enum class BancoDoRetorno { Itau, Bradesco };

struct DetalheDeRetorno {
    int linha = 0;               // 1-based line of the file
    QString nossoNumero;         // Itaú 86-93 (8), Bradesco 71-81 (11)
    QString ocorrencia;          // 109-110; "06" is a payment
    QString textoDataPagamento;  // 111-116 as read
    QDate dataPagamento;         // invalid when not a date
    qint64 valorPago = 0;        // 254-266 in cents; 0 when not a number
    qint64 multa = 0;            // 267-279 in cents; 0 when not a number
    bool valorPagoLegivel = false;  // 254-266 holds 13 digits
    bool multaLegivel = false;      // 267-279 holds 13 digits
    QString textoDataCredito;    // 296-301 as read, may be blank
    QDate dataCredito;           // invalid when blank or not a date
};

struct ArquivoDeRetorno {
    bool temHeader = false;
    bool comecaPeloHeader = false;     // the first non-blank line is the header
    bool terminaNoTrailler = false;    // the last non-blank line read is a trailer ("9")
    int linhaForaDoTamanho = 0;        // first non-blank line that is not 400 columns (0: none)
    int tamanhoDaLinhaForaDoTamanho = 0;
    QString bancoDoHeader;        // header columns 77-79
    QList<DetalheDeRetorno> detalhes;  // every line not "0", "9" or blank, in file order
};

// The bank code the header must carry: "341" or "237".
QString codigoDoBanco(BancoDoRetorno banco);

// Reads the whole file (Latin-1, CR LF or LF). Reading stops at a header of
// another bank: the caller sees bancoDoHeader and no details.
ArquivoDeRetorno leRetorno(const QByteArray& conteudo, BancoDoRetorno banco);

}  // namespace cnab
