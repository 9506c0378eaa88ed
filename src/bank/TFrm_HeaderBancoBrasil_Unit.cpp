/*
 * Sets up the constants window for the HEADER rows whose HEACODI is filled, leaving the editing to
 * JanelaDeConstantes.
 */
#include "bank/TFrm_HeaderBancoBrasil_Unit.h"

namespace {
// Same 18 columns, in the same order, as the SELECT below; keep the two lists in step.
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"HEACODI", 2},
        {"HEAPREF", 5},
        {"HEACONT", 10},
        {"HEACART", 3},
        {"HEAVARI", 3},
        {"HEACONV", 6},
        {"HEANOME", 45},
        {"HEASICE", 10},
        {"HEAFORM", 2},
        {"HEAENDE", 60},
        {"HEACEP", 8},
        {"HEAPRAC", 20},
        {"HEASEQU", 7},
        {"HEAINDI", 1},
        {"HEAESPA", 4},
        {"HEAIDAR", 8},
        {"HEABRAN", 56},
        {"HEA_BANCO", 25}};
}

TFrm_HeaderBancoBrasil_Unit::TFrm_HeaderBancoBrasil_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro HEADER - Banco do Brasil"), "HEADER", "HEACODI",
                         QStringLiteral("SELECT HEACODI, HEAPREF, HEACONT, HEACART, HEAVARI, HEACONV, HEANOME, HEASICE, HEAFORM, HEAENDE, HEACEP, HEAPRAC, HEASEQU, HEAINDI, HEAESPA, HEAIDAR, HEABRAN, HEA_BANCO FROM HEADER WHERE HEACODI IS NOT NULL"), kColunas, false, dono)
{
    setObjectName(QStringLiteral("TFrm_HeaderBancoBrasil_Unit"));
    // The boxes are built from kColunas before the rows are loaded.
    montaCaixas(kColunas, 10);
    carregaLinhas();
}
