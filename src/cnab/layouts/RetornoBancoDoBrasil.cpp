#include "cnab/layouts/Retornos.h"

// Banco do Brasil return file: the columns read from each detail record.
// Every detail is a payment: the file carries no occurrence code the reader uses.
namespace cnab::layouts {

const QList<CampoLido>& detalheRetornoBancoDoBrasil()
{
    static const QList<CampoLido> c{
        {1, 1, "tipo"},
        {63, 73, "nosso número"},
        {111, 116, "data de pagamento"},
        {176, 181, "data de crédito"},
        {254, 266, "valor pago"},
        {267, 279, "multa"},
        {306, 318, "valor líquido"},
    };
    return c;
}

}  // namespace cnab::layouts
