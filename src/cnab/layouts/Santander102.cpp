/*
 * Fixes where each value of a 400-column remittance record goes: one table for the header, one for
 * the detail. Each entry gives the first and last column, counted from 1 and both inclusive, then
 * the form of writing and either the literal text or the label of the value. The entries of a
 * table follow one another without gap or overlap from column 1 to 400, and whoever builds a
 * record gets the table by reference from one of the two functions.
 */
#include "cnab/Layouts.h"

// Santander portfolio 102: header, one detail record "1" per title; the
// trailer is the Itaú one.
namespace cnab::layouts {

// The table is a function-local static: built once on the first call, then shared, so callers may
// keep the reference but not change it. Widening an entry means moving the start of the next one,
// as with 27-30 and 31-38.
const Layout& headerSantander102()
{
    static const Layout l{"header Santander", 400, {
        {1, 1, Forma::Copia, "CODREG"},
        {2, 2, Forma::Copia, "CODREM"},
        {3, 9, Forma::Copia, "LITREM"},
        {10, 11, Forma::Copia, "CODSER"},
        {12, 26, Forma::TextoSemCorte, "LITSER"},
        {27, 30, Forma::Copia, "CTC_AGCEDENTE"},
        {31, 38, Forma::Copia, "CTC_CEDENTE"},
        {39, 46, Forma::Brancos},
        {47, 76, Forma::TextoSemCorte, "NOMEMP"},
        {77, 79, Forma::Copia, "CODBAN"},
        {80, 94, Forma::TextoSemCorte, "NOMBAN"},
        {95, 100, Forma::Data, "data de gravação"},
        {101, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The account goes out twice, in 22-29 and again in 30-37, from the same value. A literal here is
// exactly as wide as its columns, blanks included: " 0" fills 77-78 and "00 " fills 392-394, so
// those blanks must stay.
const Layout& detalheSantander102()
{
    static const Layout l{"detalhe 033102", 400, {
        {1, 1, Forma::Literal, "1"},
        {2, 3, Forma::Literal, "02"},
        {4, 17, Forma::TextoSemCorte, "CPF/CNPJ da empresa (CTC_CPFCNPJ)"},  // a CPF blank-padded to the 14 columns
        {18, 21, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {22, 29, Forma::Copia, "conta (CTC_CEDENTE)"},
        {30, 37, Forma::Copia, "conta (CTC_CEDENTE)"},
        {38, 62, Forma::Zeros},
        {63, 70, Forma::Copia, "CARNOSSO"},
        {71, 76, Forma::Zeros},
        {77, 78, Forma::Literal, " 0"},
        {79, 82, Forma::Literal, "0000"},
        {83, 97, Forma::Zeros},
        {98, 101, Forma::Brancos},
        {102, 107, Forma::Literal, "000000"},
        {108, 108, Forma::Literal, "3"},
        {109, 110, Forma::Literal, "01"},
        {111, 120, Forma::Zeros},
        {121, 126, Forma::Data, "CARDATVEN"},
        {127, 139, Forma::Valor13, "CARVALCAR"},  // what the title charges
        {140, 142, Forma::Literal, "033"},
        {143, 147, Forma::Copia, "agência no Santander (SANTANDER_AGENCIA)"},
        {148, 149, Forma::Literal, "01"},
        {150, 150, Forma::Literal, "N"},
        {151, 156, Forma::Data, "data de gravação"},
        {157, 160, Forma::Literal, "0000"},
        {161, 218, Forma::Zeros},
        {219, 220, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {221, 234, Forma::Numero, "número do pagador"},
        {235, 265, Forma::TextoSemCorte, "nome do pagador", SemAcento | Obrigatorio},  // cut to 30, padded to 31
        {266, 274, Forma::Brancos},
        {275, 314, Forma::Texto, "endereço", SemAcento},
        {315, 326, Forma::Texto, "RESDESBAI", SemAcento},
        {327, 334, Forma::ZerosADireita, "CEP"},
        {335, 349, Forma::Texto, "RESDESCID", SemAcento},
        {350, 351, Forma::Texto, "RESDESUFE"},
        {352, 381, Forma::Texto, "nome da empresa"},
        {382, 391, Forma::Brancos},
        {392, 394, Forma::Literal, "00 "},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
