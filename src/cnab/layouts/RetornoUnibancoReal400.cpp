#include "cnab/layouts/Retornos.h"

// Unibanco and Banco Real CNAB 400 return files, for the titles of their
// remittances: the nosso número carries the RGM and the parcel.
namespace cnab::layouts {

const QList<CampoLido>& headerRetornoUnibanco400()
{
    static const QList<CampoLido> c{
        {1, 2, "registro"},
        {3, 9, "literal"},
        {10, 11, "serviço"},
        {77, 79, "banco"},
        {395, 400, "sequência"},
    };
    return c;
}

const QList<CampoLido>& detalheRetornoUnibanco400()
{
    static const QList<CampoLido> c{
        {66, 77, "nosso número"},
        {109, 110, "ocorrência"},
        {111, 116, "data de pagamento"},
        {147, 152, "vencimento"},
        {254, 266, "valor pago"},
        {267, 279, "multa"},
    };
    return c;
}

const QList<CampoLido>& detalheRetornoReal400()
{
    static const QList<CampoLido> c{
        {109, 110, "ocorrência"},
        {117, 126, "nosso número"},
        {147, 152, "vencimento"},
        {254, 266, "valor pago"},
        {267, 279, "multa"},
        {296, 301, "data de pagamento"},
    };
    return c;
}

}  // namespace cnab::layouts
