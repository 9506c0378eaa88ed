#pragma once
#include <QString>

// The bank agreement an account numbers its slips under.
namespace boleto {

// What is put in front of a number the account's counter gives, read as a
// number, to make the stored nosso número: Banco do Brasil's six-digit
// agreement code (CodigoCedente) times 100000; 0 for the other banks.
qint64 baseDoNossoNumero(const QString& banco, const QString& codigoCedente);

// Why an account cannot number or print Banco do Brasil slips: its
// agreement has more than six digits (leading zeros aside). An agreement of
// seven digits numbers its titles in 17 digits (the agreement and ten of its
// own), which this component does not issue; cut to six it would be another
// agreement. Empty for any other account.
// The rule: DESIGN-NOTES.md, "Nosso número: one series per bank agreement".
QString recusaDoConvenio(const QString& banco, const QString& codigoCedente);

}  // namespace boleto
