#pragma once
#include <optional>
#include <QList>
#include <QString>
#include <QVariant>

// The school's bank accounts with their CNAB 400 header and trailer rows
// (XOVDCTC, XOVDHEAD, TRAILLER, sharing one key), as the account register
// lists and saves them.
namespace bank {

struct ContaCorrente {
    int CTC_CHAVE = 0;
    QString CTC_BANCO, CTC_BANDESCR, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, CTC_CODCEDENTE, CTC_NOMEC, CTC_CPFCNPJ;
    QVariant CTC_REMSEQ;  // integer, or null when empty
    // Header constants.
    QString CODREG, CODREM, LITREM, CODSER, LITSER, NOMEMP, CODBAN, NOMBAN, CARTEIRA;
    // The trailer's record type (TRAILLER.CODREG).
    QString registro;

    // Agency, agency digit, account and account digit run together: the
    // CODEMP of the header and trailer rows.
    QString codigoDaEmpresa() const;
};

// Every account that has both a header and a trailer row. ok false when the
// query failed.
QList<ContaCorrente> listaContas(bool* ok);

// The key of a new account: one above the highest key in use (1 for the first).
int proximaChave(bool* ok);

// Saves the account, its trailer and its header row (each created when
// missing) in one unit of work. On failure nothing is changed and erro holds
// the message of the row that failed.
// The CPF or CNPJ of an account as stored: its digits, the usual punctuation
// dropped; nullopt when it holds anything else or more than 14 digits.
std::optional<QString> cpfCnpjDaConta(const QString& digitado);

bool gravaConta(const ContaCorrente& conta, QString* erro);

// Deletes the account with its header and trailer rows, in one unit of work.
bool excluiConta(int chave, QString* erro);

// The row to show for what is typed in the search box: the first whose bank
// description starts with the box's first two characters (case-insensitive),
// else the first row; -1 for an empty list.
int localizaConta(const QList<ContaCorrente>& contas, const QString& busca);

}  // namespace bank
