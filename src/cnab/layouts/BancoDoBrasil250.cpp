/*
 * Holds the field tables of the five Banco do Brasil record types, and one list that gathers them
 * with the Itaú form, Unibanco and Real layouts. The tables only describe columns; monta composes
 * a record from one of them and the values named in it. Each table is a static built at the first
 * call, so the references and pointers given out stay good until the program ends.
 */
#include "cnab/layouts/Remessas.h"

// Banco do Brasil remittance of 250 columns: header line from the HEADER
// row, the type-2 line of slip instructions, a "05" message line and a "10"
// detail line per title, and the trailer line.
namespace cnab::layouts {

const Layout& headerBancoDoBrasil250()
{
    // All fields are Texto, so a value of any length fits: a name of 50 characters is cut to the
    // 45 of columns 30-74, and a short one is padded.
    static const Layout l{"header Banco do Brasil", 250, {
        {1, 2, Forma::Texto, "HEACODI"},
        {3, 7, Forma::Texto, "HEAPREF"},
        {8, 17, Forma::Texto, "HEACONT"},
        {18, 20, Forma::Texto, "HEACART"},
        {21, 23, Forma::Texto, "HEAVARI"},
        {24, 29, Forma::Texto, "HEACONV"},
        {30, 74, Forma::Texto, "HEANOME"},
        {75, 84, Forma::Texto, "HEASICE"},
        {85, 86, Forma::Texto, "HEAFORM"},
        {87, 146, Forma::Texto, "HEAENDE"},
        {147, 154, Forma::Texto, "HEACEP"},
        {155, 174, Forma::Texto, "HEAPRAC"},
        {175, 181, Forma::Texto, "HEASEQU"},
        {182, 182, Forma::Texto, "HEAINDI"},
        {183, 186, Forma::Texto, "HEAESPA"},
        {187, 194, Forma::Texto, "HEAIDAR"},
        {195, 250, Forma::Texto, "HEABRAN"},
    }};
    return l;
}

const Layout& tipo2BancoDoBrasil250()
{
    // Each instruction has 60 columns and is cut there, so the fourth text and the fee added to
    // its end must fit in 60 together.
    static const Layout l{"tipo 2 Banco do Brasil", 250, {
        {1, 2, Forma::Texto, "RE2CODI"},
        {3, 3, Forma::Texto, "RE2FON1"},
        {4, 4, Forma::Texto, "RE2FON2"},
        {5, 5, Forma::Texto, "RE2FON3"},
        {6, 6, Forma::Texto, "RE2FON4"},
        {7, 66, Forma::Texto, "RE2INS1"},
        {67, 126, Forma::Texto, "RE2INS2"},
        {127, 186, Forma::Texto, "RE2INS3"},
        {187, 246, Forma::Texto, "instrução 4"},  // RE2INS4 + " R$ " + fee, when there is a fee
        {247, 250, Forma::Brancos},
    }};
    return l;
}

const Layout& mensagemBancoDoBrasil250()
{
    // The text of at most 40 characters is padded to the 60 columns of its field.
    static const Layout l{"mensagem 05 Banco do Brasil", 250, {
        {1, 2, Forma::Literal, "05"},
        {3, 6, Forma::Literal, "1111"},
        {7, 66, Forma::Texto, "mensagem"},  // already cut to 40
        {67, 126, Forma::Texto, "aluno"},
        {127, 186, Forma::Texto, "série e turma"},
        {187, 248, Forma::Brancos},
        {249, 250, Forma::Literal, "00"},
    }};
    return l;
}

const Layout& detalheBancoDoBrasil250()
{
    // Copia neither cuts nor pads, so the nosso número must arrive with exactly 11 characters and
    // its digit with one, or monta refuses the record. Numero fills with zeros up to 15 columns:
    // 12345 centavos become "000000000012345".
    static const Layout l{"detalhe 10 Banco do Brasil", 250, {
        {1, 2, Forma::Literal, "10"},
        {3, 3, Forma::Literal, "3"},
        {4, 18, Forma::Zeros},
        {19, 78, Forma::Texto, "nome do pagador", SemAcento | Obrigatorio},
        {79, 138, Forma::Texto, "endereço"},
        {139, 146, Forma::Texto, "RESNUMCEP"},
        {147, 164, Forma::Texto, "RESDESCID", SemAcento},
        {165, 166, Forma::Texto, "RESDESUFE"},
        {167, 172, Forma::Data, "data da remessa"},
        {173, 178, Forma::Data, "CARDATVEN"},
        {179, 179, Forma::Literal, "N"},
        {180, 181, Forma::Literal, "DS"},
        {182, 192, Forma::Copia, "nosso número"},
        {193, 193, Forma::Copia, "dígito"},
        {194, 208, Forma::Texto, "seu número"},
        {209, 210, Forma::Literal, "09"},
        {211, 225, Forma::Zeros},
        {226, 240, Forma::Numero, "CARVALPAG"},  // in centavos
        {241, 248, Forma::Brancos},
        {249, 250, Forma::Literal, "00"},
    }};
    return l;
}

const Layout& traillerBancoDoBrasil250()
{
    // The count is zero-filled to 15 columns: 7 lines give "000000000000007".
    static const Layout l{"trailer Banco do Brasil", 250, {
        {1, 2, Forma::Texto, "TRLCODI"},
        {3, 17, Forma::Inteiro, "linhas"},
        {18, 250, Forma::Texto, "TRLESPA"},
    }};
    return l;
}

}  // namespace cnab::layouts

namespace cnab::layouts {

// A layout is in this list only if it is added by hand. The pointers are not the caller's to
// delete.
QList<const Layout*> remessasDasJanelas()
{
    // The Banco do Brasil entries follow the order of the lines in its file, with the message
    // before the detail; the other banks' have the detail first.
    return {&headerItauFormulario(),   &detalheItauFormulario(),  &mensagemItauFormulario(),   &traillerItauFormulario(),
            &headerUnibanco400(),      &detalheUnibanco400(),     &mensagemUnibanco400(),      &traillerUnibanco400(),
            &headerReal400(),          &detalheReal400(),         &mensagemReal400(),          &traillerReal400(),
            &headerBancoDoBrasil250(), &tipo2BancoDoBrasil250(),  &mensagemBancoDoBrasil250(), &detalheBancoDoBrasil250(),
            &traillerBancoDoBrasil250()};
}

}  // namespace cnab::layouts
