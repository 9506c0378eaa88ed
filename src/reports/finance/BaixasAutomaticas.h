#pragma once
#include "db/Consulta.h"
#include "db/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace matricial {
class Trabalho;
}

// The payment records of processed Itaú return files, one line each, with the
// title they match (or "NAO") and the file's totals.
namespace financeiro {

struct RegistroDeBaixa {
    QString nossoNumero, rgm, parcela, ano;
    QString data;  // "dd/mm/20yy"
    db::Dinheiro tarifa, pago, multa;
};
// A payment line of a CNAB 400 return; edicao10 reads the nosso número as the
// Quibrolandia edition writes it.
RegistroDeBaixa leRegistroDeBaixa(const QString& linha, bool edicao10);

struct CabecalhoDasBaixasAutomaticas {
    QString ano, escola, unidade;
    QDate emissao;
    bool edicao10 = false;
};
// Prints every file in order (blank or missing entries skipped). Nothing
// when all printed; else why a file could not be read or a query failed,
// for the window to tell.
std::optional<db::Falhou> imprimeBaixasAutomaticas(matricial::Trabalho& trabalho, const QStringList& arquivos,
                                                   const CabecalhoDasBaixasAutomaticas& cabecalho);

}  // namespace financeiro
