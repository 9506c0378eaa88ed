/*
 * Lays out the four 400-column records of this remittance, with the bank number 356 and most codes
 * fixed as literals. Several values reach the tables already cut into pieces or converted, so the
 * caller does that work before a record is filled. Header and detail both carry the agency and
 * account, which must agree.
 */
#include "cnab/layouts/Remessas.h"

// Banco Real (356) remittance: a fixed header of the firm, a detail per
// title, message records "810" and the trailer "9".
namespace cnab::layouts {

// Columns 27-39 hold "0", the agency, "0" and the account, 1+4+1+7 = 13 columns.
const Layout& headerReal400()
{
    static const Layout l{"header Real", 400, {
        {1, 1, Forma::Literal, "0"},
        {2, 2, Forma::Literal, "1"},
        {3, 9, Forma::Literal, "REMESSA"},
        {10, 11, Forma::Literal, "01"},
        {12, 26, Forma::Literal, "COBRANCA"},
        {27, 27, Forma::Literal, "0"},
        {28, 31, Forma::Copia, "agência"},
        {32, 32, Forma::Literal, "0"},
        {33, 39, Forma::Copia, "conta"},
        {40, 46, Forma::Brancos},
        {47, 76, Forma::Texto, "nome da empresa"},
        {77, 79, Forma::Literal, "356"},
        {80, 94, Forma::Literal, "Banco Real S/A"},
        {95, 100, Forma::Data, "data da remessa"},
        {101, 105, Forma::Literal, "01600"},
        {106, 108, Forma::Literal, "BPI"},
        {109, 116, Forma::Zeros},
        {117, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The header's 13-column account group returns at 18-30; its first "0" is the last character of
// the opening 18-character literal. Columns 111-120 form a document number of 4+2+4 digits: RGM
// 12345, parcel 03 and year 2008 give 2345032008, without the RGM's first digit.
const Layout& detalheReal400()
{
    // Amounts are whole cents, so 150.75 is passed as 15075. The payer type is fixed at "01", a
    // CPF, whose 11 digits are split around "000": 12345678909 becomes 123456789, 000, 09. The CEP
    // is taken from positions 1-5 and 7-9, which skips the hyphen: 01234-567 gives 01234 and 567.
    // "vencimento" is needed as six ready digits, and fills both 121-126 and 174-179.
    static const Layout l{"detalhe Real", 400, {
        {1, 18, Forma::Literal, "101000000000000000"},
        {19, 22, Forma::Copia, "agência"},
        {23, 23, Forma::Literal, "0"},
        {24, 30, Forma::Copia, "conta"},
        {31, 37, Forma::Brancos},
        {38, 88, Forma::Zeros},
        {89, 95, Forma::Brancos},
        {96, 104, Forma::Zeros},
        {105, 105, Forma::Brancos},
        {106, 107, Forma::Literal, "00"},
        {108, 108, Forma::Literal, "5"},
        {109, 110, Forma::Literal, "01"},
        {111, 114, Forma::Copia, "RGM 2-5"},
        {115, 116, Forma::Copia, "parcela"},
        {117, 120, Forma::Copia, "ano letivo"},
        {121, 126, Forma::Copia, "vencimento"},  // ddmmyy: the title's day, the typed month, the year
        {127, 139, Forma::Inteiro, "valor"},  // cents
        {140, 142, Forma::Literal, "356"},
        {143, 147, Forma::Literal, "00000"},
        {148, 149, Forma::Literal, "06"},
        {150, 150, Forma::Literal, "N"},
        {151, 156, Forma::Data, "data da remessa"},
        {157, 158, Forma::Literal, "05"},
        {159, 160, Forma::Brancos},
        {161, 161, Forma::Literal, "1"},
        {162, 173, Forma::Zeros},
        {174, 179, Forma::Copia, "vencimento"},
        {180, 192, Forma::Inteiro, "desconto"},  // cents
        {193, 218, Forma::Zeros},
        {219, 220, Forma::Literal, "01"},
        {221, 229, Forma::ZerosADireitaCorta, "CPF 1-9"},
        {230, 232, Forma::Literal, "000"},
        {233, 234, Forma::ZerosADireitaCorta, "CPF 10-11"},
        {235, 274, Forma::Texto, "nome do pagador", Obrigatorio},
        {275, 314, Forma::Texto, "endereço"},
        {315, 326, Forma::Texto, "bairro"},
        {327, 331, Forma::ZerosADireitaCorta, "CEP 1-5"},
        {332, 334, Forma::ZerosADireitaCorta, "CEP 7-9"},
        {335, 349, Forma::Texto, "cidade"},
        {350, 351, Forma::Texto, "estado"},
        {352, 391, Forma::Brancos},
        {392, 392, Forma::Literal, "0"},
        {393, 394, Forma::Literal, "07"},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The two lines differ in width, 46 columns and then 23, so text has to be divided to suit. The
// record names no title.
const Layout& mensagemReal400()
{
    static const Layout l{"mensagem Real", 400, {
        {1, 3, Forma::Literal, "810"},
        {4, 15, Forma::Zeros},
        {16, 25, Forma::Brancos},
        {26, 71, Forma::Texto, "linha 1"},
        {72, 94, Forma::Texto, "linha 2"},
        {95, 95, Forma::Literal, "1"},
        {96, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// Columns 2-20 are zeros, so no count or total is reported.
const Layout& traillerReal400()
{
    static const Layout l{"trailer Real", 400, {
        {1, 1, Forma::Literal, "9"},
        {2, 7, Forma::Zeros},
        {8, 20, Forma::Zeros},
        {21, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
