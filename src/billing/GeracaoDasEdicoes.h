#pragma once
#include "billing/GeracaoDeRemessa.h"
#include "billing/TitulosDasEdicoes.h"

#include <functional>

// The run of the editions' booklet generators: the students of the year
// chosen by the edition's rules, one title each (or one per event), written
// or rewritten in XOVDCAR. The whole run is one unit of work: the titles and
// the year's PARNUMSEQ are kept together or not at all. A title already
// settled, numbered by another bank or due in another month is never
// rewritten.
namespace billing {

struct ResultadoDaEdicao {
    enum class Situacao {
        NaoIniciada,  // parameters or students could not be read; nothing written
        Desfeita,     // failed part-way; everything rolled back
        Incerta,      // the commit's answer was lost and the database could not be reached to see what it holds
        Concluida,
    };
    Situacao situacao = Situacao::NaoIniciada;
    int novos = 0;
    int atualizados = 0;
    std::optional<int> PARNUMSEQ;      // as the run left it
    QList<AlunoSemTitulo> existentes;  // the edition keeps titles already there
    QList<AlunoSemTitulo> pagos;       // settled titles, left untouched
    QList<AlunoSemTitulo> deOutroMes;  // open titles due in another month (a plan's), left untouched
    QStringList deOutroBanco;          // titles a bank not the edition's numbered, each named (db::titulosDeOutroBanco)
    QList<AlunoSemTitulo> recusados;   // the title could not be built (reason given)
    QList<AlunoSemTitulo> cobradosEmOutraUnidade;  // his RGM was billed for the parcel in another unit
    QList<AlunoSemTitulo> foraDaMatricula;  // his enrolment here does not bill the month (foraDaMatricula)
    QString erro;  // what is shown when the run did not conclude
};

class GeracaoDasEdicoes {
public:
    explicit GeracaoDasEdicoes(PedidoDaEdicao pedido);

    // The progress line: the student being done, "Gerado..." after each title.
    std::function<void(const QString& status)> status;

    // Runs; shows nothing (the caller shows the result with mostra).
    ResultadoDaEdicao gera();
    // What failed and was undone, or the closing summary.
    static void mostra(const ResultadoDaEdicao& r);
    ResultadoDaEdicao executa()
    {
        ResultadoDaEdicao r = gera();
        mostra(r);
        return r;
    }

    static QString mensagemDeConclusao(const ResultadoDaEdicao& r);

private:
    PedidoDaEdicao pedido_;
};

}  // namespace billing
