#pragma once
#include <QList>
#include <QString>
#include <optional>

// The bank account of a CNAB 400 remittance as the writer needs it: the
// header constants (XOVDHEAD), the account (XOVDCTC) and the trailer
// constants (TRAILLER), with their reading from the database, and the
// values that are the same for every title of an installation.
namespace billing {

struct HeaderDeRemessa {
    int CHAVE_CTC = 0;
    QString CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, CODBAN, NOMBAN, CARTEIRA;
};

struct ContaDeRemessa {
    int CTC_CHAVE = 0;
    QString CTC_BANCO, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, CTC_CODCEDENTE, CTC_CPFCNPJ;
    int CTC_REMSEQ = 0;
    QString CTC_BANDESCR;
};

struct TraillerDeRemessa {
    QString CODREG;
    QString CODEMP;
};

// Values fixed per installation (settings, see db::configuracao):
// BRADESCO_CODIGO_EMPRESA (20 digits), BRADESCO_ENDERECO (40 characters),
// BRADESCO_PREFIXO_CEP (5 digits), SANTANDER_AGENCIA (5 characters).
struct ConstantesDeRemessa {
    QString codigoEmpresaBradesco;
    QString enderecoBradesco;
    QString prefixoCepBradesco;
    QString agenciaSantander;

    static ConstantesDeRemessa daConfiguracao();
};

// Every header row (ok false when the query failed).
QList<HeaderDeRemessa> leHeadersDeRemessa(bool* ok);
// ok false on a failed query, with the user's text of the failure in erro.
std::optional<ContaDeRemessa> leContaDeRemessa(int chave, bool* ok, QString* erro = nullptr);
// Every account, by key. ok false on a failed query, with the user's text
// of the failure in erro.
QList<ContaDeRemessa> leContasDeRemessa(bool* ok, QString* erro = nullptr);
// The trailer row whose CODEMP is the header's (trimmed). ok false on a
// failed query, with the user's text of the failure in erro.
std::optional<TraillerDeRemessa> leTraillerDeRemessa(const QString& codemp, bool* ok, QString* erro = nullptr);

// The account's next remittance number, stored back at once, inside the
// caller's unit of work: two workstations never get the same number.
// nullopt when the account is missing or the update failed (erro says which).
std::optional<int> tomaNumeroDeRemessa(int chave, QString* erro = nullptr);

// Sets the account's remittance counter by hand (the next file gets it + 1),
// in a unit of work of its own. false with erro when nothing was stored.
bool gravaContadorDeRemessa(int chave, int contador, QString* erro);

}  // namespace billing
