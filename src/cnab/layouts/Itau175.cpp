/*
 * Lays out the single 400-column detail record of this portfolio, which carries the firm's own
 * CPF/CNPJ and name beside the payer's data. The table is built on the first call and shared by
 * reference after that.
 */
#include "cnab/Layouts.h"

// Itaú portfolio 175: one detail record "1" per title; names keep their accents.
namespace cnab::layouts {

// No discount can be passed through this layout: 180-218 is one run of zeros that covers the 13
// columns, 180-192, where portfolio 109 puts it. The document number's place, 111-120, is blank,
// so CARNOSSO at 63-70 is what identifies the title.
const Layout& detalheItau175()
{
    // The amount comes from CARVALCAR and the issue date from CARDATA, unlike portfolio 109, which
    // asks for values named "valor" and "data de gravação". CARDATVEN fills three ranges, 121-126,
    // 174-179 and 386-391.
    static const Layout l{"detalhe 341175", 400, {
        {1, 1, Forma::Literal, "1"},
        {2, 3, Forma::Literal, "02"},
        {4, 17, Forma::TextoSemCorte, "CPF/CNPJ da empresa (CTC_CPFCNPJ)"},
        {18, 21, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {22, 23, Forma::Literal, "00"},
        {24, 28, Forma::Copia, "conta (CTC_CEDENTE)"},
        {29, 29, Forma::Copia, "dígito da conta (CTC_CODCEDENTE)"},
        {30, 33, Forma::Brancos},
        {34, 37, Forma::Literal, "0000"},
        {38, 62, Forma::Brancos},
        {63, 70, Forma::Copia, "CARNOSSO"},
        {71, 83, Forma::Zeros},
        {84, 86, Forma::Copia, "carteira (CARTEIRA)"},
        {87, 107, Forma::Brancos},
        {108, 108, Forma::Literal, "I"},
        {109, 110, Forma::Literal, "01"},
        {111, 120, Forma::Brancos},
        {121, 126, Forma::Data, "CARDATVEN"},
        {127, 139, Forma::Valor13, "CARVALCAR"},
        {140, 142, Forma::Copia, "CARNUMBAN"},
        {143, 147, Forma::Zeros},
        {148, 149, Forma::Literal, "01"},
        {150, 150, Forma::Literal, "A"},
        {151, 156, Forma::Data, "CARDATA"},
        {157, 158, Forma::Literal, "39"},
        {159, 160, Forma::Literal, "90"},
        {161, 173, Forma::Zeros},
        {174, 179, Forma::Data, "CARDATVEN"},
        {180, 218, Forma::Zeros},
        {219, 220, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {221, 234, Forma::Numero, "número do pagador"},
        {235, 264, Forma::Texto, "nome do pagador", Obrigatorio},
        {265, 274, Forma::Brancos},
        {275, 314, Forma::Texto, "endereço"},
        {315, 326, Forma::Texto, "RESDESBAI"},
        {327, 334, Forma::ZerosADireita, "CEP"},
        {335, 349, Forma::Texto, "RESDESCID"},
        {350, 351, Forma::Texto, "RESDESUFE"},
        {352, 381, Forma::Texto, "nome da empresa"},
        {382, 385, Forma::Brancos},
        {386, 391, Forma::Data, "CARDATVEN"},
        {392, 393, Forma::Literal, "00"},
        {394, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
