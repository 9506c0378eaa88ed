#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The upgrade steps whose work is not plain SQL: amounts brought to the cent
// and refinanced amounts to pay put back, each change listed and noted in
// MORVALINE_AJUSTES.
struct AcaoDoEsquema {
    const char* passo;
    bool (*executa)(const QString& passo, QStringList* lista, QString* erro);
    const char* cabecalho;  // %1 the step, %2 the number of changes
};

// The action of a step, or null when the step is SQL alone.
const AcaoDoEsquema* acaoDoPasso(const QString& passo);

}  // namespace db
