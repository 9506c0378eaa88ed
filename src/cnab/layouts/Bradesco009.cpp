/*
 * Describes the four 400-column records of the file as tables of column ranges, each with a form
 * and, where needed, a fixed text or the name of the value that goes there. Ranges are 1-based,
 * inclusive and run from 1 to 400 without a gap, so widening one field means moving its
 * neighbours. Each function builds its table on the first call and returns that same object
 * afterwards. A title's detail and message both carry its account and number, so the two must be
 * filled from the same title.
 */
#include "cnab/Layouts.h"

// Bradesco portfolio 009: header with the remittance number, a detail record
// "1" and a message record "2" per title, trailer "9".
namespace cnab::layouts {

// The remittance number has the seven columns 111-117, so 9999999 is the largest that fits. A
// literal may be shorter than its range: "COBRANCA" has 8 characters for the 15 columns 12-26.
const Layout& headerBradesco009()
{
    static const Layout l{"header Bradesco", 400, {
        {1, 1, Forma::Literal, "0"},
        {2, 2, Forma::Literal, "1"},
        {3, 9, Forma::Literal, "REMESSA"},
        {10, 11, Forma::Literal, "01"},
        {12, 26, Forma::Literal, "COBRANCA"},
        {27, 46, Forma::Copia, "código da empresa no Bradesco (BRADESCO_CODIGO_EMPRESA)"},
        {47, 76, Forma::Texto, "NOMEMP"},
        {77, 79, Forma::Copia, "CODBAN"},
        {80, 94, Forma::Literal, "Bradesco"},
        {95, 100, Forma::Data, "data de gravação"},
        {101, 108, Forma::Brancos},
        {109, 110, Forma::Literal, "MX"},
        {111, 117, Forma::Inteiro, "número da remessa"},
        {118, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// Columns 21-37 hold one account key built from pieces: "0", a 3-digit portfolio, "0", a 4-digit
// agency, "00", a 5-digit account and its digit, 1+3+1+4+2+5+1 = 17 columns.
const Layout& detalheBradesco009()
{
    // CARDATVEN fills both 121-126 and 174-179, so the date just before the discount equals the
    // due date. The blank that ends "Documento " is part of the literal and brings it to the full
    // 10 columns of 111-120.
    static const Layout l{"detalhe 237009", 400, {
        {1, 1, Forma::Literal, "1"},
        {2, 20, Forma::Zeros},
        {21, 21, Forma::Literal, "0"},
        {22, 24, Forma::Copia, "carteira (CARTEIRA)"},
        {25, 25, Forma::Literal, "0"},
        {26, 29, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {30, 31, Forma::Literal, "00"},
        {32, 36, Forma::Copia, "conta (CTC_CEDENTE)"},
        {37, 37, Forma::Copia, "dígito da conta (CTC_CODCEDENTE)"},
        {38, 42, Forma::Copia, "HISNUMMAT"},
        {43, 62, Forma::Brancos},
        {63, 65, Forma::Literal, "000"},
        {66, 70, Forma::Zeros},
        {71, 81, Forma::Copia, "CARNOSSO"},
        {82, 82, Forma::Copia, "CARDIGITO"},
        {83, 92, Forma::Zeros},
        {93, 93, Forma::Literal, "2"},
        {94, 94, Forma::Brancos},
        {95, 104, Forma::Brancos},
        {105, 108, Forma::Brancos},
        {109, 110, Forma::Literal, "01"},
        {111, 120, Forma::Literal, "Documento "},
        {121, 126, Forma::Data, "CARDATVEN"},
        {127, 139, Forma::Valor13, "valor"},
        {140, 142, Forma::Copia, "CARNUMBAN"},
        {143, 143, Forma::Literal, "0"},
        {144, 147, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {148, 149, Forma::Literal, "01"},
        {150, 150, Forma::Literal, "A"},
        {151, 156, Forma::Data, "data de gravação"},
        {157, 160, Forma::Literal, "0000"},
        {161, 173, Forma::Zeros},
        {174, 179, Forma::Data, "CARDATVEN"},
        {180, 192, Forma::Valor13, "desconto"},
        {193, 218, Forma::Zeros},
        {219, 220, Forma::Copia, "tipo de inscrição do pagador"},  // "01" CPF, "02" CNPJ
        {221, 234, Forma::Numero, "número do pagador"},
        {235, 274, Forma::TextoSemCorte, "nome do pagador", Obrigatorio},  // father or mother cut to 30, third party to 40
        {275, 314, Forma::Copia, "endereço do pagador no Bradesco (BRADESCO_ENDERECO)"},
        {315, 326, Forma::Brancos},
        {327, 331, Forma::Copia, "prefixo do CEP no Bradesco (BRADESCO_PREFIXO_CEP)"},
        {332, 334, Forma::Literal, "000"},
        {335, 394, Forma::TextoSemCorte, "nome da empresa"},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// Holds four lines of 80 columns, two fixed and two supplied. Columns 367-382 repeat the detail's
// account key without its leading "0", and 383-394 repeat the title number and digit from 71-82,
// so a change to either group in the detail is needed here too.
const Layout& mensagemBradesco009()
{
    static const Layout l{"mensagem 237009", 400, {
        {1, 1, Forma::Literal, "2"},
        {2, 81, Forma::Literal, "MULTA DE  2%, MAIS JUROS BANCARIOS APOS VCTO."},
        {82, 161, Forma::Literal, "NAO RECEBER APOS 30 DIAS DA DATA DE VENCIMENTO."},
        {162, 241, Forma::TextoSemCorte, "mensagem do aluno"},
        {242, 321, Forma::TextoSemCorte, "mensagem da série"},
        {322, 366, Forma::Brancos},
        {367, 369, Forma::Copia, "carteira (CARTEIRA)"},
        {370, 370, Forma::Literal, "0"},
        {371, 374, Forma::Copia, "agência (CTC_AGCEDENTE)"},
        {375, 376, Forma::Literal, "00"},
        {377, 381, Forma::Copia, "conta (CTC_CEDENTE)"},
        {382, 382, Forma::Copia, "dígito da conta (CTC_CODCEDENTE)"},
        {383, 393, Forma::Copia, "CARNOSSO"},
        {394, 394, Forma::Copia, "CARDIGITO"},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// Carries no totals, only the record type and the sequence number.
const Layout& traillerBradesco009()
{
    static const Layout l{"trailer Bradesco", 400, {
        {1, 1, Forma::Literal, "9"},
        {2, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
