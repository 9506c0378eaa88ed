/*
 * Gives the header and trailer tables that the Itaú portfolios share, and gathers these with the
 * portfolio, Bradesco and Santander tables into one list.
 */
#include "cnab/Layouts.h"

// Itaú CNAB 400: the header and trailer shared by portfolios 172, 175 and 109.
namespace cnab::layouts {

// Agency, "00", account and digit make 4+2+5+1 = 12 columns, 27-38.
const Layout& headerItau()
{
    static const Layout l{"header Itaú", 400, {
        {1, 1, Forma::Copia, "CODREG"},
        {2, 2, Forma::Copia, "CODREM"},
        {3, 9, Forma::Copia, "LITREM"},
        {10, 11, Forma::Copia, "CODSER"},
        {12, 26, Forma::TextoSemCorte, "LITSER"},
        {27, 30, Forma::Copia, "CTC_AGCEDENTE"},
        {31, 32, Forma::Literal, "00"},
        {33, 37, Forma::Copia, "CTC_CEDENTE"},
        {38, 38, Forma::Copia, "CTC_CODCEDENTE"},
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

// The record type is a supplied value under the same name the header uses, so the trailer needs
// its own CODREG when it is filled.
const Layout& traillerItau()
{
    static const Layout l{"trailer", 400, {
        {1, 1, Forma::Copia, "CODREG"},
        {2, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

// The list is made by hand: a new layout is absent until added here. Its pointers refer to
// function-local statics, so callers must not delete them.
QList<const Layout*> todos()
{
    return {&headerItau(),         &traillerItau(),        &detalheItau172(),      &mensagemItau172(),
            &detalheItau175(),     &detalheItau109(),      &headerBradesco009(),   &detalheBradesco009(),
            &mensagemBradesco009(), &traillerBradesco009(), &headerSantander102(), &detalheSantander102()};
}

}  // namespace cnab::layouts
