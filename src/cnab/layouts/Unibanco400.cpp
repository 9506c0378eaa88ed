/*
 * Holds the column tables of four 400-column records: header, title detail, message and trailer.
 * Each entry joins an inclusive column range to a form of writing and to a literal or the label of
 * a value. Within each table the ranges run on from 1 to 400 without a gap, and all four end with
 * the sequence number in 395-400. The tables hold no data of their own; the code that writes a
 * record asks for the table and supplies the values.
 */
#include "cnab/layouts/Remessas.h"

// Unibanco (409) remittance: the header is the HEADER row of the account,
// column by column; a detail "2000" per title, message records "3" and the
// trailer "9" with the record count and the total.
namespace cnab::layouts {

// The labels are the names of the values taken from the account's row, and the sequence number in
// 395-400 is the one column written in a form other than uncut text.
const Layout& headerUnibanco400()
{
    // Each value blank-filled to its width; a longer one is written whole.
    static const Layout l{"header Unibanco", 400, {
        {1, 1, Forma::TextoSemCorte, "CODI"},
        {2, 2, Forma::TextoSemCorte, "CORE"},
        {3, 9, Forma::TextoSemCorte, "LIRE"},
        {10, 11, Forma::TextoSemCorte, "COSE"},
        {12, 26, Forma::TextoSemCorte, "LISE"},
        {27, 37, Forma::TextoSemCorte, "AGEN"},
        {38, 41, Forma::TextoSemCorte, "GRUP"},
        {42, 42, Forma::TextoSemCorte, "FORM"},
        {43, 43, Forma::TextoSemCorte, "CRIT"},
        {44, 44, Forma::TextoSemCorte, "POST"},
        {45, 51, Forma::TextoSemCorte, "NGRU"},
        {52, 94, Forma::TextoSemCorte, "BAN1"},
        {95, 100, Forma::TextoSemCorte, "DARE"},
        {101, 105, Forma::TextoSemCorte, "DENS"},
        {106, 108, Forma::TextoSemCorte, "LIDE"},
        {109, 224, Forma::TextoSemCorte, "BAN2"},
        {225, 391, Forma::TextoSemCorte, "BAN3"},
        {392, 394, Forma::TextoSemCorte, "VERA"},
        {395, 400, Forma::Sequencia, "NUSE"},
    }};
    return l;
}

// Some values stand in two places and have to agree: the registration in 5-9 and 273-277, the
// instalment in 10-11 and 278-279, the due date in 17-22 and 148-153. The postal code is split
// around its hyphen: 12345-678 gives 12345 in 140-144 and 678 in 145-147.
const Layout& detalheUnibanco400()
{
    static const Layout l{"detalhe Unibanco", 400, {
        {1, 4, Forma::Literal, "2000"},
        {5, 9, Forma::Copia, "CARNUMMAT"},
        {10, 11, Forma::Copia, "parcela"},
        {12, 15, Forma::Copia, "ano letivo"},
        {16, 16, Forma::Copia, "dígito"},
        {17, 22, Forma::Copia, "vencimento"},  // ddmmyy: the title's day, the typed month, the year
        {23, 26, Forma::Copia, "agência"},
        {27, 37, Forma::Copia, "AGEN"},
        {38, 67, Forma::Texto, "ALUNOMALU"},
        {68, 97, Forma::Texto, "endereço"},
        {98, 117, Forma::Texto, "bairro"},
        {118, 137, Forma::Texto, "cidade"},
        {138, 139, Forma::Texto, "estado"},
        {140, 144, Forma::ZerosADireitaCorta, "CEP 1-5"},
        {145, 147, Forma::ZerosADireitaCorta, "CEP 7-9"},
        {148, 153, Forma::Copia, "vencimento"},
        {154, 155, Forma::Brancos},
        {156, 165, Forma::Zeros},
        {166, 180, Forma::Inteiro, "valor"},     // cents
        {181, 195, Forma::Inteiro, "desconto"},  // cents
        {196, 207, Forma::Zeros},
        {208, 219, Forma::Zeros},
        {220, 222, Forma::Zeros},
        {223, 264, Forma::Brancos},
        {265, 272, Forma::Zeros},
        {273, 277, Forma::Copia, "CARNUMMAT"},
        {278, 279, Forma::Copia, "parcela"},
        {280, 282, Forma::Literal, "200"},
        {283, 288, Forma::Literal, "Servic"},
        {289, 290, Forma::Literal, "N"},
        {291, 296, Forma::Data, "data da remessa"},
        {297, 298, Forma::Literal, "20"},
        {299, 299, Forma::Copia, "mensagem"},
        {300, 305, Forma::Copia, "data do desconto"},  // ddmmyy or "000000"
        {306, 311, Forma::Zeros},
        {312, 314, Forma::Zeros},
        {315, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// One record carries two message lines of 47 columns each, 13-59 and 60-106, so a longer message
// needs further records.
const Layout& mensagemUnibanco400()
{
    static const Layout l{"mensagem Unibanco", 400, {
        {1, 1, Forma::Literal, "3"},
        {2, 12, Forma::Zeros},
        {13, 59, Forma::Texto, "linha 1"},
        {60, 106, Forma::Texto, "linha 2"},
        {107, 393, Forma::Brancos},
        {394, 394, Forma::Literal, "0"},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The record count has six columns, 372-377, and the total has seventeen, 378-394. The total is a
// whole number of cents: 1.234,56 is passed as 123456.
const Layout& traillerUnibanco400()
{
    static const Layout l{"trailer Unibanco", 400, {
        {1, 1, Forma::Literal, "9"},
        {2, 26, Forma::Brancos},
        {27, 37, Forma::Texto, "AGEN"},
        {38, 371, Forma::Brancos},
        {372, 377, Forma::Inteiro, "registros"},
        {378, 394, Forma::Inteiro, "total"},  // cents
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
