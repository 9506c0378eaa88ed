#pragma once
#include "cnab/Linhas.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QDate>
#include <QList>
#include <QString>

// Return files of Itaú and Bradesco (CNAB 400) and of Banco do Brasil: the
// columns the return readers use (layouts/RetornoItau400.cpp,
// layouts/RetornoBradesco400.cpp, layouts/RetornoBancoDoBrasil.cpp) and one
// reader for all. The reader only parses; what to settle is the caller's.
namespace cnab {

enum class BancoDoRetorno { Itau, Bradesco, BancoDoBrasil };

struct DetalheDeRetorno {
    int linha = 0;               // 1-based line of the file
    QString nossoNumero;         // Itaú 86-93 (8), Bradesco 71-81 (11), Banco do Brasil 63-73 (11)
    QString ocorrencia;          // 109-110; "06" is a payment (none in Banco do Brasil files)
    QString textoDataPagamento;  // 111-116 as read
    QDate dataPagamento;         // invalid when not a date
    qint64 valorPago = 0;        // 254-266 in cents; 0 when not a number
    qint64 multa = 0;            // 267-279 in cents; 0 when not a number
    bool valorPagoLegivel = false;  // 254-266 holds 13 digits
    bool multaLegivel = false;      // 267-279 holds 13 digits
    qint64 valorLiquido = 0;        // Banco do Brasil 306-318 in cents; 0 when not a number
    bool valorLiquidoLegivel = false;
    QString textoDataCredito;    // 296-301 (Banco do Brasil 176-181) as read, may be blank
    QDate dataCredito;           // invalid when blank or not a date
    // The agreement the line's slip was registered under, where the bank
    // names it (Bradesco 22-24, 25-29 and 30-36; Itaú its account, agency
    // 18-21 and account 24-28); empty elsewhere.
    QString carteira, agencia, conta;
};

struct ArquivoDeRetorno {
    bool temHeader = false;
    bool comecaPeloHeader = false;     // the first non-blank line is the header
    bool terminaNoTrailler = false;    // the last non-blank line read is a trailer ("9")
    // First non-blank line that is not as long as the bank's records (0:
    // none): 400 columns for Itaú and Bradesco; for Banco do Brasil at least
    // up to column 318, the last one read, and at most 400.
    int linhaForaDoTamanho = 0;
    qint64 tamanhoDaLinhaForaDoTamanho = 0;
    // First record whose type has no place where it stands (0: none): a
    // header after the first line, a trailer with records after it, or a
    // type no return record has (the details are "1"). Such a line is not
    // given as a detail.
    int linhaForaDeLugar = 0;
    QChar tipoForaDeLugar;
    QString bancoDoHeader;        // header columns 77-79
    QString empresaDoHeader;      // header columns 27-46: Bradesco's code of the company (Itaú: agency and account)
    int quantosDetalhes = 0;      // lines not "0", "9" or blank
    QList<DetalheDeRetorno> detalhes;  // every line not "0", "9" or blank, in file order (leRetorno only)
};

// Reads a return file line by line from an open device, so a file of any
// size is read in a fixed amount of memory: each detail line in turn, and
// the facts of the whole file (header, trailer, line lengths) as far as it
// has read. Reading stops at a header of another bank. With `resumo`,
// every line read (CR LF as LF) goes into it (ResumoDasLinhas).
class LeitorDeRetorno {
public:
    LeitorDeRetorno(QIODevice& dispositivo, BancoDoRetorno banco, ResumoDasLinhas* resumo = nullptr);
    // The next detail line; false at the end of the file (or of its bank's part).
    bool proximo(DetalheDeRetorno& d);
    // The facts read so far; the whole file's once proximo returned false.
    const ArquivoDeRetorno& arquivo() const { return arquivo_; }
    // A read error of the device (empty when none).
    QString erro() const { return erro_; }

private:
    LeitorDeLinhas linhas_;
    BancoDoRetorno banco_;
    ArquivoDeRetorno arquivo_;
    int numero_ = 0;
    int linhaDoTrailler_ = 0;
    bool primeira_ = true;
    bool fim_ = false;
    QString erro_;
};

// The last day a payment or credit date of a return file may fall on: the
// end of the year after both the clock's year and the school year the file
// is read in (0: the clock's only). A bank reports payments made; "311299"
// reads as 31/12/2099, a day no school year of the program reaches.
QDate ultimoDiaDoRetorno(int anoLetivo = 0);

// Why a date column of a paid line cannot be taken, as the end of a
// sentence about the line (empty when it can): not a day of the calendar,
// or after ultimoDia. `qual` names the column ("pagamento", "crédito").
QString problemaDaData(const QString& texto, const QDate& lida, const QDate& ultimoDia, const QString& qual);

// A text of a file as a message quotes it: a character that prints as
// itself, any other (a NUL, a control character) as its code, "\x00".
QString textoLegivel(const QString& texto);

// A paid line of no amount settles nothing: the payment is listed with the
// unmatched ones for the clerk to see.
inline bool pagamentoSemValor(qint64 valorPago) { return valorPago <= 0; }

// The bank code the header must carry: "341", "237" or "001".
QString codigoDoBanco(BancoDoRetorno banco);

// Reads the whole file (Latin-1, CR LF or LF). Reading stops at a header of
// another bank: the caller sees bancoDoHeader and no details.
ArquivoDeRetorno leRetorno(const QByteArray& conteudo, BancoDoRetorno banco);

// The file's own refusal (empty, another bank, no header first, a line of
// the wrong length, no trailer at the end) and one detail's (a paid line
// without nosso número or with an amount or date that does not read): the
// two halves of motivoDeRecusa, for a reader that sees one line at a time.
QString motivoDoArquivo(const ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco);
// A detail's occurrence code must be two digits; a paid line's nosso número
// all digits, its amounts 13 digits and its dates days of the calendar no
// later than ultimoDia (invalid: ultimoDiaDoRetorno()).
QString motivoDaLinha(const DetalheDeRetorno& d, const QString& nome, BancoDoRetorno banco, const QDate& ultimoDia = {});

// Itaú and Bradesco settle the paid lines (occurrence "06"); every detail of
// a Banco do Brasil file is a payment.
bool ehPagamento(const DetalheDeRetorno& d, BancoDoRetorno banco);

// Why a file read cannot be applied (empty, another bank's header, no header
// first, a line of the wrong length, no trailer at the end, a paid line
// without nosso número or with an amount or date that does not read),
// checked before anything is written; empty when it can. nome names the
// file in the message.
QString motivoDeRecusa(const ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco);

}  // namespace cnab
