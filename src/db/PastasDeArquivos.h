#pragma once
#include <QString>

#include <optional>

// The kinds of bank file the program writes, each in the folder a setting
// names. A run's file is kept by its receipt as its kind and its path, and
// the receipt may only put it back in that kind's folder.
namespace db {

enum class TipoDeArquivo {
    Remessa,                // PASTA_REMESSA, by default "Remessa" under the working directory
    RemessaBancoDoBrasil,   // PASTA_REMESSA_BANCO_DO_BRASIL, by default "REMESSA"
};

// The kind's folder, absolute and clean.
QString pastaDoTipo(TipoDeArquivo tipo);

// The kind's code in the receipts, and back (nothing for a code the
// program does not know).
QString codigoDoTipo(TipoDeArquivo tipo);
std::optional<TipoDeArquivo> tipoDoCodigo(const QString& codigo);

}  // namespace db
