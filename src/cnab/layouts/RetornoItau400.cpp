/*
 * Lists the columns picked out of return records; unlike the written layouts, these ranges may
 * leave gaps.
 */
#include "cnab/layouts/Retornos.h"

// Itaú CNAB 400 return file: the columns read from each record.
namespace cnab::layouts {

const QList<CampoLido>& headerDeRetorno()
{
    static const QList<CampoLido> c{
        {1, 1, "tipo"},
        {27, 46, "código da empresa"},
        {77, 79, "banco"},
    };
    return c;
}

// These positions must match the Itaú detail in RetornoGravado400.cpp, for instance 86-93 for the
// nosso número.
const QList<CampoLido>& detalheRetornoItau400()
{
    static const QList<CampoLido> c{
        {1, 1, "tipo"},
        {18, 21, "agência"},
        {24, 28, "conta"},
        {86, 93, "nosso número"},
        {109, 110, "ocorrência"},
        {111, 116, "data de pagamento"},
        {254, 266, "valor pago"},
        {267, 279, "multa"},
        {296, 301, "data de crédito"},
    };
    return c;
}

}  // namespace cnab::layouts
