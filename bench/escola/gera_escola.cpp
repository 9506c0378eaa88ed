// Builds the benchmark school on a new embedded database:
//   gera_escola PATH [STUDENTS [SEED]]
#include "Escola.h"

#include "db/Banco.h"
#include "db/Criacao.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gera_escola PATH [STUDENTS [SEED]]\n");
        return 2;
    }
    const int alunos = argc > 2 ? std::atoi(argv[2]) : 5000;
    const auto semente = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 17ULL;
    QString erro;
    if (alunos < 1 || !db::criaBancoComEsquema(QString::fromLocal8Bit(argv[1]), &erro)
        || !escola::geraEscola(escola::tamanhoPara(alunos, semente), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    db::fechaBanco();
    return 0;
}
