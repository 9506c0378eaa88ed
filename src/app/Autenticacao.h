#pragma once
#include <QString>

struct ResultadoLogin {
    bool aceito = false;
    QString usuario;
    QString direitos;
    QString aviso;  // a clear password that could not be replaced by its hash
};

// The user of the unit whose password matches. Exactly one user must match:
// none, several, or a failed query refuse the login. A user whose row still
// holds a clear password has it replaced by its hash here; when that fails
// the stored value stays as it was and aviso says so.
ResultadoLogin autentica(const QString& unidade, const QString& senha);

// "1" -> "01"; empty when the text is not an integer.
QString unidadeComDoisDigitos(const QString& texto);
