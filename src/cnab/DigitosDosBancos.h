#pragma once
#include <QString>

// Check digits of the nosso números that the Banco do Brasil and Unibanco
// remittances compose themselves.
namespace cnab {

// Modulo 11 over the 11 digits, weights 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9 from
// the left; the remainder is the digit, 10 written "X". Empty (ok false)
// when the input is not 11 digits.
QString DacNossoNumeroBB(const QString& nossoNumero, bool* ok = nullptr);

// Modulo 11 over "000" + RGM (5) + parcel (2) + school year (4), weights
// 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2; r = (sum x 10) mod 11, the digit
// is r and 0 when r is 10. Empty (ok false) when the 14 are not all digits.
QString DacNossoNumeroUnibanco(const QString& rgm, const QString& parcela, const QString& ano, bool* ok = nullptr);

}  // namespace cnab
