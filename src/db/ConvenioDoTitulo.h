#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// The agreement a title's number was given under: the key every writer of
// a nosso número keeps with it (CARCONVENIO), and what the readers of a
// bank's file compare with it (DESIGN-NOTES.md, "Nosso número: one series
// per bank agreement").
namespace db {

// An agreement with the bank: bank code, agency, account and wallet, each
// as the bank knows it (digits only, leading zeros dropped: "0057" is 57).
// At Banco do Brasil the agreement is its code (convênio), which forms the
// nosso número: the key is the bank and that code (held in `conta`), with
// no agency or wallet, whichever account row or run reads it.
struct Convenio {
    QString banco, agencia, conta, carteira;
    // "banco 341, agência 57, conta 12345, carteira 109", for messages.
    QString descricao() const;
    // The agreement as a title keeps it with its number (CARCONVENIO): the
    // four parts joined by "|" ("341|57|12345|109", "001||123456|").
    QString chave() const;
};

// The agreement a title's CARCONVENIO names; nullopt for an empty or
// malformed key.
std::optional<Convenio> convenioDaChave(const QString& chave);
Convenio convenio(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira);

// The agreement of an account row: its bank, agency, account and wallet,
// or at Banco do Brasil its agreement code (`codigoCedente`).
Convenio convenioDaConta(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira,
                         const QString& codigoCedente);

// The series of the plain numbers Banco do Brasil's event titles and event
// booklets give (13, 99997: no agreement code in front, so never a number
// of the agreement's own series): a counter of its own, which no take of
// the agreement reads as a floor, and which a typed number moves without
// moving the agreement's.
Convenio convenioDosEventos();
bool eDosEventos(const Convenio& c);

// Whether a title's stored nosso número gives it none yet: empty, or zeros
// only (a title written with "0" waits for the number a run gives it).
bool semNossoNumero(const QString& CARNOSSO);

// What a title keeps in CARCONVENIO once a run numbering under the agreement
// `chave` (Convenio::chave) wrote `nosso` into it: the key, or NULL while
// the title holds no number yet (empty or zeros). Every writer of a
// title's number binds it with the number, in the same statement.
QVariant convenioGravado(const QString& chave, const QString& nosso);

// A return line that names the agreement its slip was registered under
// (Bradesco: wallet, agency and account) finds by its number only a title
// that kept that agreement, or one that kept none (numbered before titles
// kept it: no stored data tells its agreement, and the number alone finds
// it). The key the line names (Convenio::chave; empty when its fields are
// blank, which finds only titles that kept none), and the condition over
// the title `tabela` with the key bound as `parametro` (":K").
QString chaveDoConvenioDaLinha(const QString& banco, const QString& agencia, const QString& conta, const QString& carteira);
QString condicaoDoConvenioDaLinha(const QString& tabela, const QString& parametro);

// An Itaú return line names the account its slip was registered under
// (agency and account, not the wallet): it finds by its number only a title
// that kept an agreement of that account, or one that kept none. The
// account as a key's start ("341|57|12345|", which every key of that
// account begins with; NULL when the line's account is blank or zeros,
// which finds only titles that kept none), and the condition over the title
// `tabela` with it bound as `parametro`.
QVariant contaDaLinha(const QString& banco, const QString& agencia, const QString& conta);
QString condicaoDaContaDaLinha(const QString& tabela, const QString& parametro);

}  // namespace db
