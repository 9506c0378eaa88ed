/*
 * Counts body lines and breaks pages, calling the header callback to learn where each body starts.
 * With Agora a page end starts the next page at once; otherwise pendente_ holds it until
 * comecaSePendente or reserva.
 */
#include "platform/textprint/Paginacao.h"

#include "platform/textprint/Trabalho.h"

namespace matricial {

Paginacao::Paginacao(Trabalho& trabalho, Cabecalho cabecalho, int limite, Inicio inicio)
    : t_(trabalho), cabecalho_(std::move(cabecalho)), limite_(limite), inicio_(inicio)
{
    if (inicio_ == Inicio::Agora)
        comeca();
}

void Paginacao::comeca()
{
    if (pagina_ > 0)
        t_.novaPagina();
    ++pagina_;
    pendente_ = false;
    linha = cabecalho_(pagina_);
}

void Paginacao::encerraPagina()
{
    if (inicio_ == Inicio::Agora)
        comeca();
    else
        pendente_ = true;
}

bool Paginacao::avanca()
{
    if (++linha < limite_)
        return false;
    encerraPagina();
    return true;
}

void Paginacao::quebraSe()
{
    if (linha >= limite_)
        encerraPagina();
}

void Paginacao::reserva(int linhas)
{
    comecaSePendente();
    // With limit 60 and the counter at 57, three lines fit (57 to 59); four would break the page.
    if (linha + linhas > limite_) {
        encerraPagina();
        comecaSePendente();
    }
}

void Paginacao::comecaSePendente()
{
    if (pendente_)
        comeca();
}

}  // namespace matricial
