#pragma once
#include <QString>

// Check digits of the bank numbers.
namespace cnab {

// Modulo 10 of the Itaú nosso número: weights 1, 2, 1, 2 ... from the
// leftmost of the first 20 digits; each product's two digits are summed;
// the digit is 10 minus the sum modulo 10, and 10 becomes 0.
// Empty (ok false) when the input has fewer than 20 characters or a
// non-digit among them.
QString DacNossoNumeroItau(const QString& entrada, bool* ok = nullptr);

// Modulo 11 of the Bradesco nosso número: weights 2, 7, 6, 5, 4, 3, 2, 7, 6,
// 5, 4, 3, 2 over the first 13 digits; remainder 0 gives "0", otherwise
// 11 minus the remainder, with 10 written "P". Empty (ok false) when the
// input has fewer than 13 characters or a non-digit among them.
QString DacNossoNumeroBradesco(const QString& entrada, bool* ok = nullptr);

// Modulo 11 of the Santander nosso número: weights 2 to 9 (then 2 again)
// from the rightmost digit; remainder 0 or 1 gives "0", 10 gives "1",
// otherwise 11 minus the remainder. Empty (ok false) when the input is empty
// or has a non-digit.
QString DacNossoNumeroSantander(const QString& nossoNumero, bool* ok = nullptr);

// The check digit of a nosso número by kind: 1, 2 and 4 the Itaú modulo 10
// over agência + conta + carteira + RGM + parcel + the fourth character of
// the year; 3 the Bradesco modulo 11 over "09" + RGM + parcel + year; any
// other kind an empty text (ok true). ok false when the input is not digits
// or too short.
QString DigitoNossoNumero(int tipo, const QString& agencia, const QString& conta, const QString& carteira,
                          const QString& parcela, const QString& rgm, const QString& ano, bool* ok = nullptr);

}  // namespace cnab
