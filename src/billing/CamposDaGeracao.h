#pragma once
#include <QString>

// The boxes of the generation-and-remittance form and their checks.
namespace billing {

// The boxes of the form as typed; ValidaCampos rewrites them.
struct CamposDaGeracao {
    QString dia, mes, parcela, parcelaFinal, rgm, serie, turma;
    QString tipo;  // "P", "M" or "R"
    int ano = 0;
    int tipoEscola = 0;
};

struct ResultadoDaValidacao {
    bool ok = true;
    QString mensagem;
    QString foco;  // objectName of the box that gets the focus, if any
};

// The checks of the run, in order; on success the day is walked down to the
// month's last day, the RGM becomes five digits, the parcel two, and a class
// without a series is cleared.
ResultadoDaValidacao ValidaCampos(CamposDaGeracao& campos);

// The remittance path with the series code after the first six characters
// of the file name (unchanged with a blank series or a shorter name).
QString caminhoComSerie(const QString& caminho, const QString& serie);

}  // namespace billing
