#pragma once
#include <QString>

#include <optional>

// The counters of the component's accounts: their nosso números and the
// numbers of their remittance files, taken from the account's row.
namespace boleto {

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
// (CONTASCORRENTES).
std::optional<qint64> tomaNossoNumeroDaContaDeBoletos(int chave, QString* erro);
std::optional<qint64> tomaNossosNumerosDaContaDeBoletos(int chave, int quantidade, QString* erro);

}  // namespace boleto
