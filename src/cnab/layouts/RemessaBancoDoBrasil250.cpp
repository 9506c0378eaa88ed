#include "cnab/layouts/Retornos.h"

// Banco do Brasil remittance file of 250 columns, as read back to restore
// nosso números: the columns of a title's detail line.
namespace cnab::layouts {

const QList<CampoLido>& detalheRemessaBancoDoBrasil250()
{
    static const QList<CampoLido> c{
        {1, 2, "registro"},  // "10" on the title lines
        {173, 178, "vencimento"},  // ddmmyy
        {182, 192, "nosso número"},
        {193, 193, "dígito"},
        {194, 198, "RGM"},
    };
    return c;
}

}  // namespace cnab::layouts
