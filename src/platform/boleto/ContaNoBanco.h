#pragma once
#include "platform/boleto/Conta.h"

#include <optional>

// The component's accounts as the bank-accounts table (XOVDCTC) holds them.
namespace boleto {

// The account of the key: agency CTC_AGCEDENTE, account CTC_CEDENTE, code
// CTC_CODCEDENTE, range CTC_INICIONOSSONUM to CTC_FIMNOSSONUM, next
// CTC_PROXNOSSONUM, return layout CTC_LAYRETORNO, payee CTC_NOMEC and
// CTC_CPFCNPJ; the portfolio from the account's remittance header
// (XOVDHEAD.CARTEIRA). nullopt when missing (ok false when the query failed,
// with the user's text of the failure in erro).
std::optional<TContaCorrente> leConta(int chave, bool* ok = nullptr, QString* erro = nullptr);

// Takes the account's next nosso número from its agreement's counter, in a
// short transaction of its own: two workstations never get the same number,
// and neither waits for the other's run. The account row shows the number
// after it once the caller's unit of work has committed. nullopt with erro
// when the account is missing, its counter is not a number or the range is
// spent.
std::optional<qint64> tomaNossoNumero(int chave, QString* erro);
// The same for `quantidade` numbers in a row, taken in one statement: the
// first of them (nullopt when the range holds fewer).
std::optional<qint64> tomaNossosNumeros(int chave, int quantidade, QString* erro);

// Takes the account's next remittance file number (CTC_REMSEQ + 1) and
// stores it, in one statement, inside the caller's unit of work: two
// workstations never number two files alike. nullopt with erro when the
// account is missing or the update failed.
std::optional<int> tomaNumeroDeRemessa(int chave, QString* erro = nullptr);

// The same for the accounts of the component's own generation form
// (CONTASCORRENTES): AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO,
// CODIGOCEDENTE, the range INICIONOSSONUMERO to FIMNOSSONUMERO with
// PROXIMONOSSONUMERO next, NOMECEDENTE, CARTEIRA, CPFCNPJCEDENTE.
std::optional<TContaCorrente> leContaDeBoletos(int chave, bool* ok = nullptr);
std::optional<qint64> tomaNossoNumeroDaContaDeBoletos(int chave, QString* erro);
std::optional<qint64> tomaNossosNumerosDaContaDeBoletos(int chave, int quantidade, QString* erro);

}  // namespace boleto
