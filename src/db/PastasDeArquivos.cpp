/*
 * Keeps one table that ties each kind of bank file to its receipt code and folder setting, read by
 * the lookups in both directions.
 */
#include "db/PastasDeArquivos.h"

#include "db/Configuracao.h"

#include <QDir>

namespace db {

namespace {

struct Tipo {
    TipoDeArquivo tipo;
    const char* codigo;
    const char* chave;
    const char* padrao;
};

constexpr Tipo kTipos[] = {
    {TipoDeArquivo::Remessa, "REMESSA", "PASTA_REMESSA", "Remessa"},
    {TipoDeArquivo::RemessaBancoDoBrasil, "REMESSA_BANCO_DO_BRASIL", "PASTA_REMESSA_BANCO_DO_BRASIL", "REMESSA"},
};

const Tipo& doTipo(TipoDeArquivo tipo)
{
    for (const Tipo& t : kTipos)
        if (t.tipo == tipo)
            return t;
    // A kind without a row falls back to Remessa's folder and code.
    return kTipos[0];
}

}  // namespace

QString pastaDoTipo(TipoDeArquivo tipo)
{
    const Tipo& t = doTipo(tipo);
    // Recibo.cpp compares this path as text with a file's folder, so it must be clean: "Remessa"
    // under /escola gives /escola/Remessa.
    return QDir::cleanPath(
        QDir::current().absoluteFilePath(configuracao(QString::fromLatin1(t.chave), QString::fromLatin1(t.padrao))));
}

QString codigoDoTipo(TipoDeArquivo tipo) { return QString::fromLatin1(doTipo(tipo).codigo); }

std::optional<TipoDeArquivo> tipoDoCodigo(const QString& codigo)
{
    // Blanks around the stored code are ignored, but case counts.
    for (const Tipo& t : kTipos)
        if (codigo.trimmed() == QLatin1String(t.codigo))
            return t.tipo;
    return std::nullopt;
}

}  // namespace db
