#pragma once
#include <QString>

struct ResultadoLogin {
    bool aceito = false;
    QString usuario;
    QString direitos;
    QString aviso;  // a clear password that could not be replaced by its hash
    // Why the password could not be checked at all (the database could not
    // be reached or refused the query), with the database's own words; empty
    // when it was checked. Such an attempt is no wrong password.
    QString erro;
};

// The user of the unit whose password matches. Exactly one user must match:
// none or several refuse the login; a query that fails (a lost connection is
// opened again once first) refuses it with erro. A user whose row still
// holds a clear password has it replaced by its hash here; when that fails
// the stored value stays as it was and aviso says so.
ResultadoLogin autentica(const QString& unidade, const QString& senha);

// "1" -> "01"; empty when the text is not an integer.
QString unidadeComDoisDigitos(const QString& texto);
