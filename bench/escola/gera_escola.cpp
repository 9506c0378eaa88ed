// Builds the benchmark school on a new embedded database:
//   gera_escola PATH [STUDENTS [SEED [UNITS]]]   (UNITS: 2, the default, or 1)
#include "Escola.h"

#include "db/Banco.h"
#include "db/Criacao.h"

#include <QCoreApplication>
#include <cstdio>

// Exits with 2 and the usage line for bad arguments, 1 with the error text when the database or
// its rows fail, and 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gera_escola PATH [STUDENTS [SEED [UNITS]]]\n");
        return 2;
    }
    const int alunos = argc > 2 ? std::atoi(argv[2]) : 5000;
    const auto semente = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 17ULL;
    escola::Tamanho t = escola::tamanhoPara(alunos, semente);
    t.unidades = argc > 4 ? std::atoi(argv[4]) : 2;
    // atoi gives 0 for text that is not a number, so a word in place of STUDENTS or UNITS ends
    // here too.
    if (alunos < 1 || (t.unidades != 1 && t.unidades != 2)) {
        std::fprintf(stderr, "usage: gera_escola PATH [STUDENTS [SEED [UNITS]]]\n");
        return 2;
    }
    QString erro;
    // The school is generated only if the schema was created; whichever step fails leaves its text
    // in erro.
    if (!db::criaBancoComEsquema(QString::fromLocal8Bit(argv[1]), &erro) || !escola::geraEscola(t, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    db::fechaBanco();
    return 0;
}
