#include "cnab/layouts/Retornos.h"

// Bradesco CNAB 400 return file: the columns read from each detail record.
namespace cnab::layouts {

const QList<CampoLido>& detalheRetornoBradesco400()
{
    static const QList<CampoLido> c{
        {1, 1, "tipo"},
        {22, 24, "carteira"},
        {25, 29, "agência"},
        {30, 36, "conta"},
        {71, 81, "nosso número"},
        {109, 110, "ocorrência"},
        {111, 116, "data de pagamento"},
        {254, 266, "valor pago"},
        {267, 279, "multa"},
        {296, 301, "data de crédito"},
    };
    return c;
}

}  // namespace cnab::layouts
