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
// query failed, with the user's text for it in erro.
QList<ContaCorrente> listaContas(bool* ok, QString* erro = nullptr);

// The key of a new account: one above the highest key in use (1 for the
// first). ok false when the query failed, with the user's text in erro.
int proximaChave(bool* ok, QString* erro = nullptr);

// Saves the account, its trailer and its header row (each created when
// missing) in one unit of work. A new account is inserted, never written
// over an existing one: when another workstation took its key meanwhile, it
// takes the next free key (conta.CTC_CHAVE then holds the key stored). The
// CPF or CNPJ is stored as its digits. On failure nothing is changed and erro
// holds the message of the row that failed with the database's reason.
bool gravaConta(ContaCorrente& conta, bool nova, QString* erro);

// The CPF or CNPJ of an account as stored: its digits, the usual punctuation
// dropped; nullopt when it holds anything else or more than 14 digits.
std::optional<QString> cpfCnpjDaConta(const QString& digitado);

// Deletes the account with its header and trailer rows, in one unit of work.
bool excluiConta(int chave, QString* erro);

// The row to show for what is typed in the search box: the first whose bank
// description starts with the box's first two characters (case-insensitive),
// else the first row; -1 for an empty list.
int localizaConta(const QList<ContaCorrente>& contas, const QString& busca);

}  // namespace bank
