#pragma once
#include <QString>

namespace db {

// Creates a new, empty database file (dialect 3, UTF8). An existing file is
// never overwritten.
bool criaArquivoDeBanco(const QString& caminho, QString* erro = nullptr);

// Creates the database, opens it as the program's connection and applies
// every schema step.
bool criaBancoComEsquema(const QString& caminho, QString* erro = nullptr);

}  // namespace db
