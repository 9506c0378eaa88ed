#pragma once
#include "platform/boleto/Conta.h"
#include "platform/boleto/ContadorDaConta.h"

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

// The same for the accounts of the component's own generation form
// (CONTASCORRENTES): AGENCIACEDENTE, CONTACORRENTECEDENTE, BANCO,
// CODIGOCEDENTE, the range INICIONOSSONUMERO to FIMNOSSONUMERO with
// PROXIMONOSSONUMERO next, NOMECEDENTE, CARTEIRA, CPFCNPJCEDENTE.
std::optional<TContaCorrente> leContaDeBoletos(int chave, bool* ok = nullptr);

}  // namespace boleto
