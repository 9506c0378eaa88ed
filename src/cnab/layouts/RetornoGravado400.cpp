#include "cnab/layouts/Retornos.h"

// CNAB 400 return files as Itaú and Bradesco write them: header "0",
// one detail "1" per title with its occurrence, trailer "9". The columns
// the readers take (RetornoItau400.cpp, RetornoBradesco400.cpp) sit where
// those tables read them; the rest is the banks' filler.
namespace cnab::layouts {

const Layout& headerRetornoGravado400()
{
    static const Layout l{"header de retorno", 400, {
        {1, 1, Forma::Literal, "0"},
        {2, 2, Forma::Literal, "2"},
        {3, 9, Forma::Literal, "RETORNO"},
        {10, 11, Forma::Literal, "01"},
        {12, 26, Forma::Literal, "COBRANCA"},
        {27, 46, Forma::Numero, "código da empresa"},
        {47, 76, Forma::Texto, "nome da empresa", SemAcento},
        {77, 79, Forma::Copia, "banco"},
        {80, 94, Forma::Texto, "nome do banco", SemAcento},
        {95, 100, Forma::Data, "data de gravação"},
        {101, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

namespace {

// The detail of both banks: only where the nosso número stands differs.
Layout detalhe(const char* nome, bool bradesco)
{
    Layout l{nome, 400, {
        {1, 1, Forma::Literal, "1"},
        {2, 3, Forma::Literal, "02"},
        {4, 17, Forma::Numero, "CNPJ da empresa"},
    }};
    // The agreement the slip was registered under (zeros when the title
    // kept none): Bradesco's wallet, agency and account, Itaú's agency and
    // account.
    if (bradesco) {
        l.campos += {
            {18, 21, Forma::Zeros},
            {22, 24, Forma::Numero, "carteira"},
            {25, 29, Forma::Numero, "agência"},
            {30, 36, Forma::Numero, "conta"},
            {37, 70, Forma::Zeros},
            {71, 81, Forma::Copia, "nosso número"},
            {82, 108, Forma::Brancos},
        };
    } else {
        l.campos += {
            {18, 21, Forma::Numero, "agência"},
            {22, 23, Forma::Zeros},
            {24, 28, Forma::Numero, "conta"},
            {29, 85, Forma::Zeros},
            {86, 93, Forma::Copia, "nosso número"},
            {94, 108, Forma::Brancos},
        };
    }
    l.campos += {
        {109, 110, Forma::Copia, "ocorrência"},
        {111, 116, Forma::Data, "data de pagamento"},
        {117, 126, Forma::Texto, "número do documento"},
        {127, 146, Forma::Brancos},
        {147, 152, Forma::Data, "vencimento"},
        {153, 165, Forma::Valor13, "valor do título"},
        {166, 253, Forma::Zeros},
        {254, 266, Forma::Valor13, "valor pago"},
        {267, 279, Forma::Valor13, "multa"},
        {280, 295, Forma::Zeros},
        {296, 301, Forma::Data, "data de crédito"},
        {302, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    };
    return l;
}

}  // namespace

const Layout& detalheRetornoGravadoItau400()
{
    static const Layout l = detalhe("detalhe de retorno 341", false);
    return l;
}

const Layout& detalheRetornoGravadoBradesco400()
{
    static const Layout l = detalhe("detalhe de retorno 237", true);
    return l;
}

const Layout& traillerRetornoGravado400()
{
    static const Layout l{"trailer de retorno", 400, {
        {1, 1, Forma::Literal, "9"},
        {2, 2, Forma::Literal, "2"},
        {3, 4, Forma::Literal, "01"},
        {5, 7, Forma::Copia, "banco"},
        {8, 17, Forma::Brancos},
        {18, 25, Forma::Inteiro, "quantidade de títulos"},
        {26, 38, Forma::Valor13, "valor total"},
        {39, 394, Forma::Brancos},
        {395, 400, Forma::Sequencia, "sequência"},
    }};
    return l;
}

}  // namespace cnab::layouts
