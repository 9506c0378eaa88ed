#pragma once
#include "bank/TitulosDaRemessa.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The Unibanco (409) and Banco Real (356) remittances of the Belmoro and
// Quelm schools: the titles of one type and parcel of a school year, moved
// to the typed month, for the account picked among the HEADER rows.
namespace bank {

enum class BancoDaRemessa { Unibanco, Real };

// One of the three firms under which the school bills through Banco Real
// (settings REAL_AGENCIA, REAL_FIRMA<n>_NOME, REAL_FIRMA<n>_CONTA).
struct FirmaReal {
    QString agencia;     // 4 digits, shared by the firms
    QString nome;        // 30 characters
    QString conta;       // 7 digits
    QStringList series;  // the series codes written for the firm
};
FirmaReal firmaReal(int indice);  // 0, 1 or 2

// The Unibanco account a header row names: the first four characters of
// its AGEN are the agency, the rest the account, both as the school typed
// them (trimmed).
struct ContaUnibanco {
    QString agencia, conta;
};
ContaUnibanco contaDoAgen(const QString& agen);

// The agreement a Unibanco or Real remittance keeps on what it sends
// (db::Convenio::chave): the Unibanco account of the header picked (its
// agency and account in AGEN), or the Real firm's agency and account.
QString convenioDaContaUnibanco(const QString& agen);
QString convenioDaFirmaReal(const FirmaReal& firma);

// Whether the Banco Real number carries the RGM: it holds the RGM's last
// four digits, and the return reads them with a zero in front, so only an
// RGM of five characters beginning with "0" comes back as itself.
// The rule: DESIGN-NOTES.md, "Nosso número: one series per bank agreement".
bool rgmCabeNoReal(const QString& rgm);

struct PedidoUnibanco {
    BancoDaRemessa banco = BancoDaRemessa::Unibanco;
    QString caminho;
    QString unidade;   // the parameters' unit
    QString agen;      // AGEN of the picked HEADER row
    QString ano, tipo, parcela, rgm, dia, mes;
    bool mensagem = false;
    QStringList mensagem1, mensagem2;  // lines of the two message boxes
    FirmaReal firma;                   // Banco Real only
};

// One run in one unit of work: PARNUMSEQ, the stamped HEADER row, the
// titles' due dates (and values) and the file are kept together or not at all.
ResultadoDaRemessa geraRemessaUnibanco(const PedidoUnibanco& pedido);

}  // namespace bank
