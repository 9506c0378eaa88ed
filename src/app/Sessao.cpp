#include "app/Sessao.h"

Sessao& sessao()
{
    static Sessao unica;
    return unica;
}
