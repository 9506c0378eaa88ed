#pragma once
#include "reports/common/Listas.h"

#include <QDate>
#include <QDateTime>

namespace matricial {
class Trabalho;
}

// The discounted monthly fees of a due-date period, or the full scholarship
// holders of the year, with the addresses (wide text pages).
namespace descontos {

using listas::Linha;
using listas::Linhas;

struct Busca {
    QString unidade, anoLetivo;
    QDate inicial, final_;
    QString serie, turma;
    bool bolsistas100 = false;
    QDate hoje = QDate::currentDate();
};
// The discounted fees of the school year due in the period, whatever
// calendar years it runs over, or the full scholarship holders.
db::Lido<Linhas> busca(const Busca& b);
// The series as printed ("N2" -> "JD", "N3" -> "PR") followed by the class letter.
QString seriePrintada(const Linha& linha);
void imprimeDescontos(matricial::Trabalho& t, const Linhas& titulos, const Busca& b, const QString& escola,
                      const QDateTime& agora = QDateTime::currentDateTime());
void imprimeBolsistas(matricial::Trabalho& t, const Linhas& alunos, const QString& escola,
                      const QDateTime& agora = QDateTime::currentDateTime());

}  // namespace descontos
