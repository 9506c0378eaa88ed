/*
 * Lays out the single 400-column detail record of this portfolio, built once and shared by
 * reference. The ranges are inclusive and follow each other without a gap.
 */
#include "cnab/Layouts.h"

// Itaú portfolio 109: one detail record "1" per title, with the discount.
namespace cnab::layouts {

// The name, address, RESDESBAI and RESDESCID carry SemAcento, and the name is also Obrigatorio;
// the two flags are joined with |. CARDIGITO has no column of its own and appears only inside the
// document number.
const Layout& detalheItau109()
{
    // CARDATVEN is used three times, at 121-126, 174-179 and 386-391, so one date serves them all.
    // The literal at 140-147 fixes the bank as 341 followed by five zeros, where portfolio 175
    // takes CARNUMBAN. The text at 352-383 has exactly 32 characters for 32 columns, so a longer
    // wording would not fit.
    static const Layout l{"detalhe 341109", 400, {
        {1, 1, Forma::Literal, "1"},
        {2, 17, Forma::Zeros},
        {18, 21, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {22, 23, Forma::Literal, "00"},
        {24, 28, Forma::Copia, "conta (CTC_CEDENTE)"},
        {29, 29, Forma::Copia, "dígito da conta (CTC_CODCEDENTE)"},
        {30, 37, Forma::Brancos},
        {38, 62, Forma::Brancos},
        {63, 70, Forma::Copia, "CARNOSSO"},
        {71, 83, Forma::Zeros},
        {84, 86, Forma::Copia, "carteira (CARTEIRA)"},
        {87, 107, Forma::Brancos},
        {108, 108, Forma::Literal, "I"},
        {109, 110, Forma::Literal, "01"},
        {111, 120, Forma::Copia, "número do documento"},  // RGM + parcel + year digits 3-4 + CARDIGITO
        {121, 126, Forma::Data, "CARDATVEN"},
        {127, 139, Forma::Valor13, "valor"},
        {140, 147, Forma::Literal, "34100000"},
        {148, 149, Forma::Literal, "04"},
        {150, 150, Forma::Literal, "N"},
        {151, 156, Forma::Data, "data de gravação"},
        {157, 160, Forma::Literal, "0094"},
        {161, 173, Forma::Zeros},
        {174, 179, Forma::Data, "CARDATVEN"},
        {180, 192, Forma::Valor13, "desconto"},
        {193, 218, Forma::Zeros},
        {219, 220, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {221, 234, Forma::Numero, "número do pagador"},
        {235, 264, Forma::Texto, "nome do pagador", SemAcento | Obrigatorio},
        {265, 274, Forma::Brancos},
        {275, 314, Forma::Texto, "endereço", SemAcento},
        {315, 326, Forma::Texto, "RESDESBAI", SemAcento},
        {327, 334, Forma::ZerosADireitaCorta, "CEP"},
        {335, 349, Forma::Texto, "RESDESCID", SemAcento},
        {350, 351, Forma::Texto, "RESDESUFE"},
        {352, 383, Forma::Literal, "APOS VENCTO MULTA 2% E 1% AO MES"},
        {384, 385, Forma::Brancos},
        {386, 391, Forma::Data, "CARDATVEN"},
        {392, 393, Forma::Literal, "00"},
        {394, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
