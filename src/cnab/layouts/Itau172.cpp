/*
 * Lays out the two records written for each title, both 400 columns wide and starting with "6",
 * told apart by column 2. The message names no title, so only its place in the file, next to its
 * detail, ties the two together.
 */
#include "cnab/Layouts.h"

// Itaú portfolio 172: a detail record "6"+"1" and a message record "6"+"2"
// per title.
namespace cnab::layouts {

// Columns 3-14 hold the same 12-column account key as the Itaú header, and 15-26 join the
// portfolio, CARNOSSO and its digit, 3+8+1 = 12 columns.
const Layout& detalheItau172()
{
    // The payer's number has 15 columns here against 14 in portfolios 109 and 175, so these ranges
    // cannot be copied between them. A CNPJ has 14 digits and leaves one column over.
    static const Layout l{"detalhe 341172", 400, {
        {1, 1, Forma::Literal, "6"},
        {2, 2, Forma::Literal, "1"},
        {3, 6, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {7, 8, Forma::Literal, "00"},
        {9, 13, Forma::Copia, "conta (CTC_CEDENTE)"},
        {14, 14, Forma::Copia, "dígito da conta (CTC_CODCEDENTE)"},
        {15, 17, Forma::Copia, "carteira (CARTEIRA)"},
        {18, 25, Forma::Copia, "CARNOSSO"},
        {26, 26, Forma::Copia, "CARDIGITO"},
        {27, 27, Forma::Literal, "0"},
        {28, 31, Forma::Brancos},
        {32, 44, Forma::Valor13, "CARVALCAR"},  // what the title charges
        {45, 54, Forma::Copia, "número do documento"},  // RGM + parcel + 2 year digits + blank
        {55, 60, Forma::Data, "CARDATVEN"},
        {61, 62, Forma::Literal, "04"},
        {63, 63, Forma::Literal, "N"},
        {64, 69, Forma::Data, "CARDATA"},
        {70, 71, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {72, 86, Forma::Numero, "número do pagador"},
        {87, 116, Forma::Texto, "nome do pagador", SemAcento | Obrigatorio},
        {117, 125, Forma::Brancos},
        {126, 165, Forma::Texto, "endereço", SemAcento},
        {166, 177, Forma::Texto, "RESDESBAI", SemAcento},
        {178, 185, Forma::ZerosADireita, "CEP"},
        {186, 200, Forma::Texto, "RESDESCID", SemAcento},
        {201, 202, Forma::Texto, "RESDESUFE"},
        {203, 232, Forma::Texto, "nome da empresa"},
        {233, 236, Forma::Brancos},
        {237, 291, Forma::Literal, "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"},
        {292, 346, Forma::Literal, "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"},
        {347, 348, Forma::Literal, "02"},
        {349, 363, Forma::TextoSemCorte, "CPF/CNPJ da empresa (CTC_CPFCNPJ)"},
        {364, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// Five lines of 69 columns follow the two type columns: 5 x 69 = 345, which fills 3-347. The first
// two are fixed; of the three supplied, only the student's message carries SemAcento.
const Layout& mensagemItau172()
{
    static const Layout l{"mensagem 341172", 400, {
        {1, 1, Forma::Literal, "6"},
        {2, 2, Forma::Literal, "2"},
        {3, 71, Forma::Literal, "MULTA DE 2%, MAIS JUROS BANCARIOS APOS VCTO."},
        {72, 140, Forma::Literal, "NAO RECEBER APOS 30 DIAS DA DATA DE VENCIMENTO."},
        {141, 209, Forma::TextoSemCorte, "mensagem de desconto"},
        {210, 278, Forma::TextoSemCorte, "mensagem do aluno", SemAcento},
        {279, 347, Forma::TextoSemCorte, "mensagem da série"},
        {348, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
