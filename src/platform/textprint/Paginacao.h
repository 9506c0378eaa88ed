#pragma once
#include <functional>

namespace matricial {

class Trabalho;

// The line counter of a job's pages, the one every dot-matrix list uses: the
// header prints at the top of each page and gives the line where the body
// starts; each body line moves the counter down one; a page ends when the
// counter reaches the limit (the first line the body never uses), and the
// next page starts with its header. A block that must stay together (a
// group's total and the next group's heading, a file's heading) asks for its
// lines first and goes to the next page when they would reach the limit.
class Paginacao {
public:
    // Prints the header of the page (pages counted from 1) and gives the
    // first body line.
    using Cabecalho = std::function<int(int pagina)>;
    // Agora: the header of a new page prints as soon as the page ends (and
    // the first one at construction). AoEscrever: it waits until the next
    // body line is asked for (comecaSePendente), so a list that ends with the
    // page leaves no page with only its header.
    enum class Inicio { Agora, AoEscrever };

    Paginacao(Trabalho& trabalho, Cabecalho cabecalho, int limite, Inicio inicio = Inicio::Agora);

    int linha = 2;  // the current line; moved by hand for blank and total lines
    int pagina() const { return pagina_; }
    int limite() const { return limite_; }

    // After a body line: one line down; at the limit the page ends. True
    // when it ended.
    bool avanca();
    // Down without a page test.
    void pula(int linhas) { linha += linhas; }
    // Ends the page when the counter (moved by hand) is at or past the limit.
    void quebraSe();
    // Ends the page unless the block of that many lines from the current line
    // stays above the limit.
    void reserva(int linhas);
    // Ends the page now.
    void encerraPagina();
    // AoEscrever: prints the header of a page that is waiting for it.
    void comecaSePendente();
    bool pendente() const { return pendente_; }

private:
    void comeca();
    Trabalho& t_;
    Cabecalho cabecalho_;
    int limite_;
    Inicio inicio_;
    int pagina_ = 0;
    bool pendente_ = true;
};

}  // namespace matricial
