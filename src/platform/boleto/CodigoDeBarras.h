#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The bank-slip bar code of the Brazilian banks (44 digits, Interleaved 2
// of 5) and its digitable line, after the FEBRABAN rules common to every
// bank; what goes into the 25-digit free field is each bank's (Conta.cpp).
namespace boleto {

// Days from 07/10/1997 to the due date, restarting at 1000 after 9999
// (21/02/2025 is 9999, 22/02/2025 is 1000 again). 0 for an invalid date
// (a slip "contra-apresentação").
int fatorDeVencimento(const QDate& vencimento);

// Modulo 10 of the digitable-line fields: weights 2, 1, 2, 1 ... from the
// rightmost digit, the digits of each product summed; 10 minus the sum
// modulo 10, and 10 becomes 0.
int modulo10(const QString& digitos);

// The general check digit of the bar code: modulo 11 with weights 2 to 9
// from the rightmost of the 43 other digits; 11 minus the remainder, and
// 0, 10 or 11 become 1.
int digitoGeral(const QString& digitos43);

// The 44 digits: bank (3), currency "9", general digit, due-date factor (4),
// amount in cents (10), free field (25). Empty when a part does not fit
// (a bank code that is not 3 digits, an amount above 10 digits, a free field
// that is not 25 digits).
QString codigoDeBarras(const QString& banco, const QDate& vencimento, qint64 centavos, const QString& campoLivre);

// The 47-digit line typed at the cashier, grouped as
// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE". Empty when the
// bar code is not 44 digits.
QString linhaDigitavel(const QString& codigo44);

// The bar code as alternating bar and space widths in modules (narrow 1,
// wide 3), starting with a bar, through zint's Interleaved 2 of 5. Empty
// when zint refuses the digits (erro says why).
QList<int> barrasInterleaved2de5(const QString& digitos, QString* erro = nullptr);

}  // namespace boleto
