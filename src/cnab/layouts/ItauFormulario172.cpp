/*
 * Lays out the four 400-column records of this remittance, with positions close to the other
 * portfolio 172 tables but different value names and forms. The header takes its contents from
 * supplied values, with no literal at all, while the detail and message fix their type, "61" or
 * "62", in one two-column field. Values must therefore be supplied under the names used here.
 */
#include "cnab/layouts/Remessas.h"

// Itaú portfolio 172 as the Itaú remittance window writes it from titles
// already generated: header from the account's XOVDHEAD row, a "61" detail
// and a "62" message per title, trailer.
namespace cnab::layouts {

// DATGRA goes in as text, not as a date, so it must arrive already in the six characters of
// 95-100. The sequence value is called NUMSE here and "sequência" in the other three records.
const Layout& headerItauFormulario()
{
    static const Layout l{"header Itaú 172", 400, {
        {1, 1, Forma::TextoSemCorte, "CODREG"},
        {2, 2, Forma::TextoSemCorte, "CODREM"},
        {3, 9, Forma::TextoSemCorte, "LITREM"},
        {10, 11, Forma::TextoSemCorte, "CODSER"},
        {12, 26, Forma::TextoSemCorte, "LITSER"},
        {27, 38, Forma::TextoSemCorte, "CODEMP"},
        {39, 46, Forma::Brancos},
        {47, 76, Forma::TextoSemCorte, "NOMEMP"},
        {77, 79, Forma::TextoSemCorte, "CODBAN"},
        {80, 94, Forma::TextoSemCorte, "NOMBAN"},
        {95, 100, Forma::TextoSemCorte, "DATGRA"},
        {101, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "NUMSE"},
    }};
    return l;
}

// The title number is supplied whole: its 12 columns, 15-26, cover what the other 172 detail
// splits into portfolio, number and digit.
const Layout& detalheItauFormulario()
{
    // The address is split in two, 30 columns for RESDESEND and 10 for RESCOMPLE. With the street
    // cut to 29, at least one column stays free between them.
    static const Layout l{"detalhe 61 Itaú 172", 400, {
        {1, 2, Forma::Literal, "61"},
        {3, 14, Forma::TextoSemCorte, "CODEMP"},
        {15, 26, Forma::Copia, "nosso número do documento"},  // "172" + RGM + parcel code + year digit + check digit
        {27, 27, Forma::Literal, "0"},
        {28, 31, Forma::Brancos},
        {32, 44, Forma::Valor13, "CARVALPAG"},
        {45, 53, Forma::Numero, "número do documento"},
        {54, 54, Forma::Brancos},
        {55, 60, Forma::Data, "vencimento"},  // the new due date, ddmmyy
        {61, 62, Forma::Literal, "04"},
        {63, 63, Forma::Literal, "N"},
        {64, 69, Forma::Data, "data da remessa"},
        {70, 71, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {72, 86, Forma::Numero, "número do pagador"},
        {87, 116, Forma::Texto, "nome do pagador", Obrigatorio},
        {117, 125, Forma::Brancos},
        {126, 155, Forma::Texto, "RESDESEND"},  // already cut to 29
        {156, 165, Forma::Texto, "RESCOMPLE"},
        {166, 177, Forma::Texto, "RESDESBAI"},
        {178, 185, Forma::Texto, "RESNUMCEP"},
        {186, 200, Forma::Texto, "RESDESCID"},
        {201, 202, Forma::TextoSemCorte, "RESDESUFE"},
        {203, 232, Forma::TextoSemCorte, "NOMEMP"},
        {233, 236, Forma::Copia, "agência da escola"},
        {237, 291, Forma::Literal, "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"},
        {292, 346, Forma::Literal, "PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"},
        {347, 348, Forma::Literal, "02"},
        {349, 363, Forma::Copia, "CNPJ da escola"},
        {364, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The supplied lines are the student's, the class's and the call's, in that order; the other 172
// message starts with the discount instead. Nothing here identifies the title, so the record must
// stay with its detail.
const Layout& mensagemItauFormulario()
{
    static const Layout l{"mensagem 62 Itaú 172", 400, {
        {1, 2, Forma::Literal, "62"},
        {3, 71, Forma::Literal, "MULTA DE 2%, MAIS JUROS BANCARIOS APOS VCTO."},
        {72, 140, Forma::Literal, "NAO RECEBER APOS 30 DIAS DA DATA DE VENCIMENTO."},
        {141, 209, Forma::TextoSemCorte, "mensagem do aluno"},
        {210, 278, Forma::TextoSemCorte, "mensagem da série"},
        {279, 347, Forma::TextoSemCorte, "mensagem da chamada"},
        {348, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// CODREG is also the header's name for its record type, so the trailer has to be filled with its
// own code.
const Layout& traillerItauFormulario()
{
    static const Layout l{"trailer Itaú 172", 400, {
        {1, 1, Forma::Texto, "CODREG"},
        {2, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
